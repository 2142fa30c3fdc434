"""The page's service worker, as the tests change a copy of the page: the worker names each
file it keeps with its digest (a gzipped file twice, the second time with the digest of what
it unpacks to, as tools/seal-worker.js writes them), and a seal that names the release whole
(doc/web.md), so a copy whose files differ from the release's is given a worker of its
own."""

import base64
import gzip
import hashlib
import re

from harness.facts import FILE
from harness.server import GZIPPED

# The worker's list of kept files, each with its digest, and its seal, as make web writes
# them into its text.
KEPT = re.compile(r'"((?:[\w.-]+ sha256-[A-Za-z0-9+/]+=* )*[\w.-]+ sha256-[A-Za-z0-9+/]+=*)"')
SEAL = re.compile(r'"[0-9a-f]{64}"')


def integrity(data):
    """The digest of data as a fetch's integrity takes it."""
    return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()


def kept_entries(folder, name):
    """The worker's "name digest" words of a file it keeps, as make web writes them."""
    data = (folder / name).read_bytes()
    digests = [integrity(data)]
    if name.endswith(GZIPPED):
        digests.append(integrity(gzip.decompress(data)))
    return " ".join(f"{name} {digest}" for digest in digests)


def reseal(folder, more=()):
    """Writes into the worker of the page in folder the digests of the files it keeps as
    they are there now, with the files more kept besides, and a seal of its own."""
    worker = folder / FILE["worker"]
    text = worker.read_text()
    kept = KEPT.findall(text)
    if len(kept) != 1 or len(SEAL.findall(text)) != 1:
        raise RuntimeError(f"quorvane: {worker} names no kept files and seal")
    names = dict.fromkeys(kept[0].split(" ")[::2] + list(more))
    kept = " ".join(kept_entries(folder, name) for name in names)
    text = KEPT.sub(lambda _: f'"{kept}"', text)
    seal = hashlib.sha256(text.encode()).hexdigest()
    worker.write_text(SEAL.sub(f'"{seal}"', text))


def seal(folder):
    """The seal that the worker of the page in folder names its release by."""
    seals = SEAL.findall((folder / FILE["worker"]).read_text())
    if len(seals) != 1:
        raise RuntimeError(f"quorvane: {folder / FILE['worker']} names no seal")
    return seals[0].strip('"')
