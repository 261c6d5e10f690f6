#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Author's check of the text question sources (content/questions/text_*.xml).

Usage: check_text.py [file ...]   (default: every text_*.xml beside this tool's folder)

Checks each question: 4 distinct non-blank answers with the right one first, an id in
the block of the file's category and unique over all files checked, known tags including
the file's own, difficulty 1-3, lang "ru", no "|" or backslash in texts, no repeated
question text, and the letter-board rule for questions of letter-board categories.
Also warns about long texts and typography slips. Exits 1 when any error is found.
The pack tool's lint is the real gate; this is a quick helper for authors.
"""
import os
import re
import sys
import xml.dom.minidom

# Category tag -> first id of its block of 200.
BLOCKS = {
    "capitals": 1000, "geo_nature": 1200, "dishes": 1400, "history_ru": 1600,
    "history_world": 1800, "physics": 2000, "chemistry": 2200, "space": 2400,
    "literature": 2600, "art": 2800, "cinema": 3000, "sport": 3200, "words": 3400,
    "math": 3600, "tech": 3800, "body": 4000,
}
KNOWN_TAGS = set(BLOCKS) | {"flags", "mammals", "birds", "sea_life", "fruits", "vegetables"}
# Categories played on the letter board: every text question in them must be spellable.
LETTER_TAGS = {"capitals", "words", "mammals", "fruits"}
MAX_BOARD_LETTERS = 14
MAX_TEXT = 120
MAX_ANSWER = 30
BOARD_ANSWER = re.compile(r"^[А-Яа-яЁё]+(-[А-Яа-яЁё]+)*( [А-Яа-яЁё]+(-[А-Яа-яЁё]+)*)?$")


def child_text(node, name):
    found = [c for c in node.childNodes if c.nodeType == c.ELEMENT_NODE and c.tagName == name]
    if not found:
        return None
    return "".join(t.data for t in found[0].childNodes if t.nodeType in (t.TEXT_NODE, t.CDATA_SECTION_NODE))


def board_answer_problem(answer):
    if not BOARD_ANSWER.match(answer):
        return "not one or two Russian words of letters and hyphens"
    letters = sum(1 for ch in answer if ch.isalpha())
    if letters > MAX_BOARD_LETTERS:
        return f"{letters} letters, more than {MAX_BOARD_LETTERS}"
    return None


def check_file(path, seen_ids, seen_texts, errors, warnings):
    name = os.path.basename(path)
    m = re.fullmatch(r"text_(\w+)\.xml", name)
    own_tag = m.group(1) if m else None
    if own_tag not in BLOCKS:
        errors.append(f"{name}: file name does not name a text category")
        return 0
    lo, hi = BLOCKS[own_tag], BLOCKS[own_tag] + 199
    try:
        doc = xml.dom.minidom.parse(path)
    except Exception as e:  # any parse failure is a finding, not a crash
        errors.append(f"{name}: XML: {e}")
        return 0
    root = doc.documentElement
    if root.tagName != "JsonServerResponseClass":
        errors.append(f"{name}: root element is {root.tagName}")
        return 0
    for field in ("date", "uid"):
        if not child_text(root, field):
            errors.append(f"{name}: no {field}")
    questions = root.getElementsByTagName("JsonServerQuestion")
    for q in questions:
        qid_text = (child_text(q, "id") or "").strip()
        where = f"{name} id {qid_text or '?'}"
        def err(msg):
            errors.append(f"{where}: {msg}")
        def warn(msg):
            warnings.append(f"{where}: {msg}")

        if not re.fullmatch(r"\d+", qid_text):
            err("missing or non-numeric id")
        else:
            qid = int(qid_text)
            if not lo <= qid <= hi:
                err(f"id outside {lo}-{hi}")
            if qid in seen_ids:
                err(f"id also used in {seen_ids[qid]}")
            seen_ids[qid] = name

        text = (child_text(q, "text") or "").strip()
        if not text:
            err("no text")
        key = re.sub(r"\W+", " ", text.lower().replace("ё", "е")).strip()
        if key in seen_texts:
            err(f"same question text as {seen_texts[key]}")
        seen_texts[key] = where

        if child_text(q, "img_answers") is not None:
            err("img_answers in a text question")
        raw = child_text(q, "answers")
        answers = raw.split("|") if raw is not None else []
        if len(answers) != 4:
            err(f"{len(answers)} answers, want 4")
        if any(a != a.strip() or not a for a in answers):
            err("blank answer or spaces around an answer")
        if len({a.strip().lower() for a in answers}) != len(answers):
            err("duplicate answers")
        for a in answers:
            if len(a) > MAX_ANSWER:
                warn(f"long answer ({len(a)}): {a}")

        tags = (child_text(q, "list_tags") or "").split("|")
        unknown = [t for t in tags if t not in KNOWN_TAGS]
        if unknown:
            err(f"unknown tags {unknown}")
        if own_tag not in tags:
            err(f"lacks the file's tag {own_tag}")
        if len(set(tags)) != len(tags):
            err("repeated tag")

        if (child_text(q, "difficult") or "").strip() not in ("1", "2", "3"):
            err("difficult is not 1, 2 or 3")
        if (child_text(q, "lang") or "").strip() != "ru":
            err("lang is not ru")

        texts = [("text", text), ("answers", raw or ""), ("desc", child_text(q, "desc") or ""),
                 ("wiki", child_text(q, "wiki") or "")]
        for field, value in texts:
            if "\\" in value:
                err(f"backslash in {field}")
            if field != "answers" and "|" in value:
                err(f"'|' in {field}")
            if field != "wiki":
                if '"' in value:
                    warn(f'straight quotes in {field} (use «»)')
                if " - " in value:
                    warn(f"spaced hyphen in {field} (use —)")
                if "  " in value:
                    warn(f"double space in {field}")
        if len(text) > MAX_TEXT:
            warn(f"long text ({len(text)})")
        wiki = child_text(q, "wiki")
        if wiki and not wiki.startswith("https://ru.wikipedia.org/wiki/"):
            warn("wiki is not a ru.wikipedia.org article link")

        if LETTER_TAGS & set(tags) and len(text) > 4 and answers:
            problem = board_answer_problem(answers[0])
            if problem:
                err(f"letter-board answer '{answers[0]}': {problem}")
    return len(questions)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    qdir = os.path.join(here, "..", "questions")
    files = argv[1:] or sorted(
        os.path.join(qdir, f) for f in os.listdir(qdir) if re.fullmatch(r"text_\w+\.xml", f))
    errors, warnings = [], []
    seen_ids, seen_texts = {}, {}
    for path in files:
        n = check_file(path, seen_ids, seen_texts, errors, warnings)
        print(f"{os.path.basename(path)}: {n} questions")
    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("error:", e)
    print(f"{len(errors)} errors, {len(warnings)} warnings")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
