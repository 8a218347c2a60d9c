#!/usr/bin/env python3
"""Reads a received message with Python's email package, as a mail program would: prints a
JSON object (subject, from, to, reply-to, date, message-id, body, attachments) and writes each
attachment into the folder given."""
import email
import email.policy
import json
import os
import sys

with open(sys.argv[1], "rb") as f:
    m = email.message_from_binary_file(f, policy=email.policy.default)
dossier = sys.argv[2]
os.makedirs(dossier, exist_ok=True)
corps = m.get_body(preferencelist=("plain",))
pieces = []
for p in m.iter_attachments():
    nom = p.get_filename()
    with open(os.path.join(dossier, nom), "wb") as f:
        f.write(p.get_payload(decode=True))
    pieces.append({"nom": nom, "type": p.get_content_type()})
print(json.dumps({
    "subject": str(m["Subject"]),
    "from": str(m["From"]),
    "to": str(m["To"]),
    "reply_to": str(m["Reply-To"] or ""),
    "date": str(m["Date"] or ""),
    "message_id": str(m["Message-ID"] or ""),
    "priority": str(m["X-Priority"] or ""),
    "body": corps.get_content() if corps else "",
    "defects": [str(d) for d in m.defects] + [str(d) for p in m.walk() for d in p.defects],
    "attachments": pieces,
}, ensure_ascii=False))
