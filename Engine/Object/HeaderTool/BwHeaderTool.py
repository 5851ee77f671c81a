#!/usr/bin/env python3
"""Writes the reflection tables of a module's headers (placeholder until the reflection system lands)."""
import argparse
import os


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True)
    ap.add_argument("--root", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--list", required=True)
    args = ap.parse_args()
    with open(args.list, encoding="utf-8") as f:
        headers = [line.strip() for line in f if line.strip()]
    for rel in headers:
        write_if_changed(os.path.join(args.out, rel + ".gen.cpp"), "")


if __name__ == "__main__":
    main()
