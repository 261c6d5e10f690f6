#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the picture questions (content/questions/pic_*.xml) and the taxonomy pictures.

Usage: check_pictures.py [--stats] [content folder]

Reports every finding on its own line and exits 1 when there is any. The letter-board rule
and the id uniqueness are checked over all question files, since the TEXT author's questions
may carry a letter-board tag too; everything else concerns the picture files.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET
from collections import Counter, defaultdict

# Id range of each picture tag; a question's id must lie in the range of its first own tag.
ID_RANGES = {
    "flags": (5000, 5399),
    "mammals": (5400, 5799),
    "birds": (5800, 6099),
    "sea_life": (6100, 6399),
    "fruits": (6400, 6699),
    "vegetables": (6700, 6999),
}
MIN_POOL = 30
BOARD_LETTERS = 14
# One or two Cyrillic words; a hyphen may join parts of a word.
BOARD_ANSWER = re.compile(r"^[А-Яа-яЁё]+(?:-[А-Яа-яЁё]+)*(?: [А-Яа-яЁё]+(?:-[А-Яа-яЁё]+)*)?$")
MAX_TEXT = 120
MAX_ANSWER = 30


def split_bar(value):
    return [p for p in (value or "").split("|") if p.strip()]


def read_questions(path):
    root = ET.parse(path).getroot()
    if root.tag != "JsonServerResponseClass":
        raise ValueError(f"root element is {root.tag}, not JsonServerResponseClass")
    box = root.find("questions")
    for q in (box if box is not None else []):
        if q.tag != "JsonServerQuestion":
            continue
        yield {c.tag: (c.text or "") for c in q}


def check_question(q, where, images, findings):
    text = q.get("text", "")
    answers = split_bar(q.get("answers"))
    pictures = split_bar(q.get("img_answers"))
    tags = split_bar(q.get("list_tags"))
    if not text.strip():
        findings.append(f"{where}: no text")
    if len(text) > MAX_TEXT:
        findings.append(f"{where}: text longer than {MAX_TEXT} characters")
    if "\\" in text or "\\" in q.get("answers", ""):
        findings.append(f"{where}: backslash in a text")
    if not tags:
        findings.append(f"{where}: no list_tags")
    if answers and pictures:
        findings.append(f"{where}: both answers and img_answers")
    variants = pictures or answers
    if len(variants) != 4 or len(set(v.strip() for v in variants)) != 4:
        findings.append(f"{where}: needs exactly 4 distinct answers, has {variants}")
    for a in answers:
        if len(a) > MAX_ANSWER:
            findings.append(f"{where}: answer longer than {MAX_ANSWER} characters: {a}")
    for key in pictures + [q.get(k, "") for k in ("img1", "img2")]:
        if key and key not in images:
            findings.append(f"{where}: picture {key} not in images")
    if q.get("difficult", "") not in ("1", "2", "3"):
        findings.append(f"{where}: difficult must be 1, 2 or 3")
    if q.get("lang", "ru") not in ("", "ru"):
        findings.append(f"{where}: lang {q.get('lang')}")


def check_board(q, where, findings):
    """Letter-board rule: a text question's right answer must fit the 14-letter pool."""
    if len(q.get("text", "")) <= 4:
        return
    answers = split_bar(q.get("answers"))
    if not answers:
        return
    right = answers[0]
    letters = sum(ch.isalpha() for ch in right)
    if not BOARD_ANSWER.match(right) or letters > BOARD_LETTERS:
        findings.append(f"{where}: right answer '{right}' does not fit the letter board")


def load_taxonomy(path):
    root = ET.parse(path).getroot()
    items = []
    for it in root.find("items"):
        box = it.find("tags_and")
        tags = [s.text for s in box] if box is not None else []
        items.append({
            "name": it.findtext("name"),
            "type": [t.strip() for t in (it.findtext("type") or "").split(",") if t.strip()],
            "img": it.findtext("img") or "",
            "tags": tags,
            "sub": it.findtext("sub") == "true",
        })
    return items


def main(argv):
    stats = "--stats" in argv
    args = [a for a in argv if not a.startswith("--")]
    content = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    images = set(os.listdir(os.path.join(content, "images")))
    qdir = os.path.join(content, "questions")
    findings = []

    taxonomy = load_taxonomy(os.path.join(content, "taxonomy.xml"))
    for item in taxonomy:
        if item["img"] not in images:
            findings.append(f"taxonomy: {item['name']}: picture {item['img']} not in images")
    board_tags = {t for item in taxonomy if "letters" in item["type"] for t in item["tags"]}

    ids = Counter()
    seen = {}
    pools = defaultdict(Counter)  # tag -> input kind -> count
    for name in sorted(os.listdir(qdir)):
        if not name.endswith(".xml"):
            continue
        ours = name.startswith("pic_")
        try:
            questions = list(read_questions(os.path.join(qdir, name)))
        except (ET.ParseError, ValueError) as e:
            findings.append(f"{name}: {e}")
            continue
        for q in questions:
            qid = q.get("id", "").strip()
            where = f"{name} #{qid}"
            ids[qid] += 1
            tags = split_bar(q.get("list_tags"))
            if board_tags.intersection(tags):
                check_board(q, where, findings)
            if not ours:
                continue
            check_question(q, where, images, findings)
            own = [t for t in tags if t in ID_RANGES]
            if not own:
                findings.append(f"{where}: no picture category tag")
            elif not qid.isdigit() or not ID_RANGES[own[0]][0] <= int(qid) <= ID_RANGES[own[0]][1]:
                findings.append(f"{where}: id out of the range of {own[0]}")
            pictures = split_bar(q.get("img_answers"))
            answers = split_bar(q.get("answers"))
            kind = "images" if pictures else "text"
            for t in tags:
                pools[t][kind] += 1
            # Same wording with the same right answer and question picture is a repeat.
            key = (q.get("text", "").strip(), q.get("img1", ""), (pictures or answers or [""])[0])
            if key in seen:
                findings.append(f"{where}: repeats {seen[key]}")
            seen.setdefault(key, where)

    for qid, n in ids.items():
        if n > 1:
            findings.append(f"id {qid} used {n} times")

    for item in taxonomy:
        if len(item["tags"]) != 1 or item["tags"][0] not in ID_RANGES:
            continue
        tag = item["tags"][0]
        for kind in ("images", "text"):
            if kind in item["type"] and pools[tag][kind] < MIN_POOL:
                findings.append(f"{item['name']}: {pools[tag][kind]} {kind} questions, needs {MIN_POOL}")

    if stats:
        for tag in ID_RANGES:
            print(f"{tag}: {pools[tag]['images']} picture-answer, {pools[tag]['text']} text")
        print(f"pictures: {sum(1 for n in images if n.endswith('.png'))}")
    for f in findings:
        print(f)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
