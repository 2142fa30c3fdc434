"""What the page's screen should show, as tests/transcript.h has it for the console: what
the game writes, each line sent echoed after its prompt."""

from harness import game
from harness.game import CODE_LENGTH, MAX_GUESSES, REVEAL_PREFIX, is_valid_code

# The game's texts as the screen shows them.
WELCOME = "".join(line + "\n" for line in game.WELCOME)
INVALID = game.INVALID + "\n"
PRESS_ENTER = "\n" + game.PRESS_ENTER
SOLVED = game.SOLVED + "\n" + PRESS_ENTER


def prompt(guess_number):
    return game.prompt(guess_number) + " "


def feedback(guess, code):
    in_place, elsewhere = game.marks(guess, code)
    return "+" * in_place + "-" * elsewhere + "\n"


def game_over(code):
    return "".join(
        ["\n"]
        + [line + "\n" for line in game.GAME_OVER]
        + [REVEAL_PREFIX + code + "\n", PRESS_ENTER]
    )


def revealed_code(screen):
    return screen[screen.rindex(REVEAL_PREFIX) + len(REVEAL_PREFIX) :][:CODE_LENGTH]


class Transcript:
    """The screen of one game, from its welcome on."""

    def __init__(self):
        self.parts = [WELCOME, prompt(1)]
        self.guess_number = 1

    @property
    def text(self):
        return "".join(self.parts)

    def line(self, line, code):
        self.parts.append(line + "\n")
        if not is_valid_code(line):
            self.parts += [INVALID, prompt(self.guess_number)]
        elif line == code:
            self.parts.append(SOLVED)
        else:
            self.parts.append(feedback(line, code))
            self.guess_number += 1
            self.parts.append(
                prompt(self.guess_number) if self.guess_number <= MAX_GUESSES else game_over(code)
            )

    def final_enter(self):
        self.parts.append("\n")
