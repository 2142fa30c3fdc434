#!/usr/bin/python3
"""The notices that a release's game owes for the libraries linked into it, from its link map.

Usage: notices.py write PROGRAM MAP TABLE NOTICES
       notices.py check MAP TABLE LICENCE

MAP is the link map of the game (GNU ld's -Map or wasm-ld's), TABLE the table of where each
linked input comes from (doc/linked-sources.txt). Every archive member and object file that
the map names, but the project's own, is looked up in TABLE, which gives the file of its
library's source tree it was built from, or says that it needs no notice. Each such source is
looked up in the Debian copyright file of the package that holds the library, in Debian's
machine-readable format, which python3-debian reads, and the paragraphs it falls under, with
the licence texts they name, are the notices.

write puts them in NOTICES, under a heading that names PROGRAM, the file of the zip they are
for. check fails unless LICENCE (the zip's LICENSE.txt, with LF or CR LF line ends) holds
every one of them, and names each notice it lacks and the input that needs it.

An input that TABLE names nowhere, or a source for which Debian's copyright file has no text,
fails both, with what and why.
"""

import collections
import fnmatch
import os
import re
import subprocess
import sys

from debian import copyright as debian_copyright

ME = "quorvane: notices"
# An archive's member as a link map writes it: the archive's path, the member in brackets,
# then, in wasm-ld's map, a colon and the symbol in brackets.
MEMBER = re.compile(r"^(/\S+?\.a)\(([^()]+)\)(?::\(.*\))?$")
# An object file named outright, as the start-up code: GNU ld's LOAD lines, wasm-ld's inputs.
OBJECT = re.compile(r"^(/\S+?\.o(?:bj)?)(?::\(.*\))?$")
COMMON_LICENSES = "/usr/share/common-licenses/"
NO_SOURCE = "-"


class NoticeError(Exception):
    pass


def linked_inputs(map_path):
    """The third-party inputs that the map shows linked, as (path, member or None), in the
    order it first names them. Relative paths, and those in the map's own folder, are the
    project's own objects."""
    text = read_text(map_path)
    own_folder = os.path.dirname(os.path.abspath(map_path)) + os.sep
    inputs = {}
    for token in text.split():
        found = MEMBER.match(token) or OBJECT.match(token)
        if found and not found.group(1).startswith(own_folder):
            member = found.group(2) if found.re is MEMBER else None
            inputs.setdefault((found.group(1), member), None)
    if not inputs:
        raise NoticeError(f"{map_path} names no library: is it a link map?")
    return list(inputs)


def input_name(path, member):
    name = os.path.basename(path)
    return f"{name}({member})" if member else name


def read_table(table_path):
    """The table's lines, as (pattern, source or None)."""
    rows = []
    for number, line in enumerate(read_text(table_path).splitlines(), 1):
        fields = line.split("#", 1)[0].split(None, 2)
        if not fields:
            continue
        if len(fields) < 2 or (fields[1] == NO_SOURCE and len(fields) < 3):
            raise NoticeError(
                f"{table_path}:{number}: an input wants its source, or - and why it needs no"
                " notice"
            )
        rows.append((fields[0], None if fields[1] == NO_SOURCE else fields[1]))
    return rows


def source_of(name, path, rows, table_path):
    """The source an input was built from, or None where it needs no notice."""
    for pattern, source in rows:
        if fnmatch.fnmatchcase(name, pattern):
            return source
    raise NoticeError(
        f"{name} is linked in (from {os.path.normpath(path)}), and {table_path} names no"
        " source for it: add the file of its library's source tree it was built from"
        " (doc/notices.md says how)"
    )


def packages_of(paths):
    """The Debian package that holds each file, with its version, asked of dpkg all at once: it
    reads its whole database at each question."""
    real = {path: os.path.realpath(path) for path in paths}
    search = subprocess.run(
        ["dpkg-query", "-S", *sorted(set(real.values()))], capture_output=True, text=True
    )
    holders = {}
    for line in search.stdout.splitlines():
        if ": " in line and not line.startswith("diversion "):
            packages, held = line.split(": ", 1)
            holders.setdefault(held, []).extend(packages.split(", "))
    for path in paths:
        if len(holders.get(real[path], [])) != 1:
            raise NoticeError(
                f"{real[path]}: no one Debian package holds it, so its notices are unknown"
            )
    # Less any architecture qualifier.
    package = {path: holders[real[path]][0].split(":")[0] for path in paths}
    listing = subprocess.run(
        ["dpkg-query", "-W", "-f=${Package} ${Version}\n", *sorted(set(package.values()))],
        capture_output=True,
        text=True,
    )
    versions = dict(line.split(" ", 1) for line in listing.stdout.splitlines() if " " in line)
    return {path: (package[path], versions.get(package[path], "")) for path in paths}


class CopyrightFile:
    """A Debian machine-readable copyright file, as python-debian reads it: its header, the
    paragraphs that say which files are under which licence, and the licences' texts named
    once for all."""

    def __init__(self, path):
        self.path = path
        try:
            parsed = debian_copyright.Copyright(read_text(path).splitlines(True), strict=False)
        except debian_copyright.Error:
            parsed = None
        if parsed is None or parsed.header.format is None:
            raise NoticeError(f"{path} is not in Debian's machine-readable format")
        self.header = parsed.header
        self.files = list(parsed.all_files_paragraphs())
        self.licences = list(parsed.all_license_paragraphs())

    def paragraphs_for(self, source):
        """The Files paragraphs a source falls under: the last whose patterns match it, as the
        format has it, and any other that names it outright, where Debian's packager says
        that a file is under more than one."""
        try:
            matching = [p for p in self.files if p.matches(source)]
        except debian_copyright.Error as error:
            raise NoticeError(f"{self.path}: {error}")
        if not matching:
            raise NoticeError(f"{self.path} says nothing of {source}")
        named = [p for p in matching[:-1] if source in p.files]
        return named + matching[-1:]

    def licence_text(self, name):
        """The paragraph that gives a licence's text: named as the Files paragraph names it,
        or else in other capitals, as "expat" for "Expat"."""
        for paragraph in self.licences:
            if paragraph.license.synopsis == name:
                return paragraph
        for paragraph in self.licences:
            if paragraph.license.synopsis.lower() == name.lower():
                return paragraph
        return None


def licence_names(licence):
    """The licences of a License field's expression, as "A and B" or "A or B"."""
    expression = re.sub(r"\s+with\s+.*$", "", licence.synopsis.strip(), flags=re.IGNORECASE)
    return [name for name in re.split(r",?\s+(?:and|or)\s+", expression) if name]


def paragraph_text(paragraph, left_out=()):
    """A paragraph's fields as Debian's file has them, comments left out, but for those named.
    python-debian keeps the text as it is only in the paragraph it wraps, where a field may come
    twice: its values lose what spaces follow the colon."""
    fields = paragraph._underlying_paragraph
    seen = collections.Counter()
    lines = []
    for name in paragraph:
        field = fields.get_kvpair_element((name, seen[name]))
        seen[name] += 1
        if name.lower() not in left_out:
            value = field.value_element.convert_to_text()
            lines.append(f"{field.field_name}:{value}".rstrip("\n"))
    return lines


def pattern_matches(pattern, source):
    """Whether one pattern of a Files field covers a source, as the format reads it."""
    return debian_copyright.globs_to_re([pattern]).match(source) is not None


class Notices:
    """The notices of one package, gathered from the sources linked from it."""

    def __init__(self, package, version):
        self.package = package
        self.version = version
        self.copyright = CopyrightFile(f"/usr/share/doc/{package}/copyright")
        self.needed_by = {}  # paragraph index: {input names}
        self.sources = {}  # paragraph index: {sources}

    def add(self, source, name):
        for paragraph in self.copyright.paragraphs_for(source):
            index = self.copyright.files.index(paragraph)
            self.needed_by.setdefault(index, set()).add(name)
            self.sources.setdefault(index, set()).add(source)

    def blocks(self):
        """The notices as blocks of text, each with the inputs that need it: the Files
        paragraphs, then the licence texts they name, then any of Debian's common licences
        those texts point to, which a player's system lacks."""
        blocks = self.files_blocks()
        blocks += self.licence_blocks()
        return blocks + common_licence_blocks(blocks)

    def files_blocks(self):
        """The Files paragraphs in the file's order, as it has them, but with those of their
        patterns alone that the linked sources match."""
        blocks = []
        for index in sorted(self.needed_by):
            paragraph = self.copyright.files[index]
            used = [
                pattern
                for pattern in paragraph.files
                if any(pattern_matches(pattern, source) for source in self.sources[index])
            ]
            lines = ["Files: " + used[0]] + ["       " + pattern for pattern in used[1:]]
            lines += paragraph_text(paragraph, left_out=("files",))
            blocks.append(("\n".join(lines), self.needed_by[index]))
        return blocks

    def licence_blocks(self):
        """The licence paragraphs, in the file's order, that the Files paragraphs name
        without a text of their own."""
        needed_by = {}
        for index in sorted(self.needed_by):
            licence = self.copyright.files[index].license
            if licence is None or licence.text:
                continue
            for name in licence_names(licence):
                text = self.copyright.licence_text(name)
                if text is None:
                    raise NoticeError(
                        f"{self.copyright.path} has no text for the licence {name} of"
                        f" {', '.join(sorted(self.sources[index]))}"
                    )
                needed_by.setdefault(self.copyright.licences.index(text), set()).update(
                    self.needed_by[index]
                )
        return [
            ("\n".join(paragraph_text(self.copyright.licences[index])), needed_by[index])
            for index in sorted(needed_by)
        ]

    def heading(self):
        """The library's name and home, and the package its notices come from, underlined."""
        name = self.copyright.header.upstream_name or self.package
        source = self.copyright.header.source
        lines = [f"{name} ({source})" if source else name]
        lines.append(f"from Debian's package {self.package} {self.version}")
        return "\n".join(lines + ["=" * max(map(len, lines))])


def common_licence_blocks(blocks):
    """The texts of /usr/share/common-licenses that the blocks point to."""
    needed_by = {}
    for text, inputs in blocks:
        for name in re.findall(re.escape(COMMON_LICENSES) + r"([\w.+-]*\w)", text):
            needed_by.setdefault(name, set()).update(inputs)
    common = []
    for name in sorted(needed_by):
        text = read_text(COMMON_LICENSES + name).rstrip("\n")
        common.append(
            (f"{COMMON_LICENSES}{name}, as the text above says:\n\n{text}", needed_by[name])
        )
    return common


def read_text(path, newline=None):
    try:
        with open(path, encoding="utf-8", newline=newline) as text:
            return text.read()
    except OSError as error:
        raise NoticeError(f"cannot read {path}: {error.strerror}")


def gather(map_path, table_path):
    """The notices each package owes, in the order of the packages' names."""
    rows = read_table(table_path)
    sourced = []
    for path, member in linked_inputs(map_path):
        name = input_name(path, member)
        source = source_of(name, path, rows, table_path)
        if source is not None:
            sourced.append((path, name, source))
    packages = packages_of(sorted({path for path, _, _ in sourced}))
    by_package = {}
    for path, name, source in sourced:
        package, version = packages[path]
        if package not in by_package:
            by_package[package] = Notices(package, version)
        by_package[package].add(source, name)
    return [by_package[package] for package in sorted(by_package)]


def write(program, map_path, table_path, output):
    text = [
        "",
        "-" * 78,
        "",
        f"{program} holds parts of the libraries below, linked into it when it was built. Their",
        "notices follow, as the copyright file of the Debian package each comes from gives them:",
        "which of the library's files they cover, who holds the copyright, and the licence.",
    ]
    for notices in gather(map_path, table_path):
        text += ["", notices.heading()]
        for block, _ in notices.blocks():
            text += ["", block]
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(text) + "\n")


def some_of(inputs, shown=3):
    """The first few inputs by name, and how many more: a libc's notice may serve a hundred."""
    names = sorted(inputs)
    more = f" and {len(names) - shown} more" if len(names) > shown else ""
    return ", ".join(names[:shown]) + more


def check(map_path, table_path, licence_path):
    licence_text = read_text(licence_path, newline="").replace("\r\n", "\n")
    lacking = []
    for notices in gather(map_path, table_path):
        for block, needed_by in notices.blocks():
            if block not in licence_text:
                first_line = block.split("\n", 1)[0]
                lacking.append(
                    f"{ME}: {licence_path} lacks the notice of {notices.package} that begins"
                    f" '{first_line}', which {some_of(needed_by)}"
                    f" {'needs' if len(needed_by) == 1 else 'need'}"
                )
    for line in lacking:
        print(line, file=sys.stderr)
    return 1 if lacking else 0


def main(arguments):
    try:
        if len(arguments) == 5 and arguments[0] == "write":
            write(*arguments[1:])
            return 0
        if len(arguments) == 4 and arguments[0] == "check":
            return check(*arguments[1:])
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    except NoticeError as error:
        print(f"{ME}: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
