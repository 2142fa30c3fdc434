"""What the page promises its tests, read from web/page-facts.json, which the page's build
and scripts read too: the zip's files and those its worker doesn't keep, the states the
page's body tells, the mark it sets at the game's first wait, how long after a game's end a
tap on New game counts as a second tap on Enter, and what it says."""

import json
import pathlib

SOURCE = pathlib.Path(__file__).resolve().parents[3]
FACTS = json.loads((SOURCE / "web" / "page-facts.json").read_text())

# The zip's files by what each is: "page", "script", "gameWasm", "worker"...
FILE = FACTS["files"]
# Those that the service worker doesn't keep for offline play: itself, and the game's script,
# which the page asks for from a file alone.
NOT_KEPT = [FILE[what] for what in FACTS["notKept"]]
WAITING = FACTS["gameStates"]["waiting"]
ENDED = FACTS["gameStates"]["ended"]
FIRST_WAIT_MARK = FACTS["firstWaitMark"]
NEW_GAME_GRACE_MS = FACTS["newGameGraceMs"]
# What the page says of a guess that has no mark, and the words that follow the marks.
NO_MARKS_SAID = FACTS["noMarksSaid"]
IN_PLACE_SAID = FACTS["marksSaid"]["inPlace"]
ELSEWHERE_SAID = FACTS["marksSaid"]["elsewhere"]
# What the page's status says once a game has ended.
GAME_OVER_STATUS = FACTS["gameOverStatus"]
