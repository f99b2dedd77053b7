"""Reads an impact report back with other tools' parsers and prints what they saw.

csv  FILE: python's csv module with delimiter ";"; one line per row, each field as "x"
           followed by the hex of its UTF-8 bytes, fields separated by a blank.
html FILE: the DOM that a browser dumped, through html.parser; one line per element of
           interest ("tag x<hex of its text>"), and one line "tags ..." with every tag met.
"""
import csv
import sys
from html.parser import HTMLParser


def hexed(text):
    return "x" + text.encode("utf-8").hex()


class Texts(HTMLParser):
    BLOCKS = {"title", "h1", "h2", "p", "th", "td"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = set()
        self.open = []  # [tag, text] of the blocks being read
        self.done = []

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        if tag in self.BLOCKS:
            self.open.append([tag, ""])

    def handle_endtag(self, tag):
        if tag in self.BLOCKS and self.open and self.open[-1][0] == tag:
            self.done.append(self.open.pop())

    def handle_data(self, data):
        for block in self.open:
            block[1] += data


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "csv":
        with open(path, newline="", encoding="utf-8") as f:
            for row in csv.reader(f, delimiter=";"):
                print(" ".join(hexed(field) for field in row))
    elif mode == "html":
        parser = Texts()
        with open(path, encoding="utf-8") as f:
            parser.feed(f.read())
        parser.close()
        for tag, text in parser.done:
            print(tag, hexed(text))
        print("tags", " ".join(sorted(parser.tags)))
    else:
        sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main()
