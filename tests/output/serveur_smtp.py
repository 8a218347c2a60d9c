#!/usr/bin/env python3
"""An SMTP server on loopback for the mail tests.

Prints its port on the first line of stdout once it accepts connections, then keeps every
message it accepts as N.eml (the bytes received) and N.json (the envelope) in the folder given.
Modes: plain; starttls (STARTTLS required); tls (TLS from the first byte); silent (accepts the
connection and never answers). --login USER:PASSWORD requires that login; --refuse-login
refuses every login. A recipient whose address starts with "refuse" is refused.
"""
import argparse
import asyncio
import json
import os
import signal
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Stockage:
    def __init__(self, dossier, tls):
        self.dossier = dossier
        self.tls = tls
        self.nombre = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refuse"):
            return "550 5.1.1 <%s>: boite aux lettres inconnue" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.nombre += 1
        base = os.path.join(self.dossier, str(self.nombre))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        login = getattr(session, "utilisateur", None)
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos, "login": login,
                       "tls": self.tls or session.ssl is not None}, f)
        return "250 2.0.0 Message accepte"


def port_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def silencieux():
    serveur = socket.socket()
    serveur.bind(("127.0.0.1", 0))
    serveur.listen(5)
    print(serveur.getsockname()[1], flush=True)
    clients = []
    while True:
        c, _ = serveur.accept()
        clients.append(c)  # kept open, never answered


def main():
    p = argparse.ArgumentParser()
    p.add_argument("mode", choices=["plain", "starttls", "tls", "silent"])
    p.add_argument("dossier")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--login")
    p.add_argument("--refuse-login", action="store_true")
    a = p.parse_args()
    os.makedirs(a.dossier, exist_ok=True)
    if a.mode == "silent":
        silencieux()
        return

    contexte = None
    if a.mode in ("starttls", "tls"):
        contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexte.load_cert_chain(a.cert, a.key)

    def authentifie(server, session, envelope, mechanism, auth_data):
        if a.refuse_login or not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False, message="535 5.7.8 Identifiants refuses")
        attendu = a.login.encode() if a.login else b""
        ok = auth_data.login + b":" + auth_data.password == attendu
        if ok:
            session.utilisateur = auth_data.login.decode()
        return AuthResult(success=ok, handled=False)

    options = dict(hostname="127.0.0.1", port=port_libre(), auth_exclude_mechanism=["LOGIN"])
    if a.mode == "tls":
        options["ssl_context"] = contexte
    if a.mode == "starttls":
        options["tls_context"] = contexte
        options["require_starttls"] = True
    if a.login or a.refuse_login:
        options["authenticator"] = authentifie
        options["auth_required"] = True
        # aiosmtpd only counts STARTTLS as TLS: on an implicit TLS socket, and in the plain mode
        # the tests ask for, the login is offered all the same.
        options["auth_require_tls"] = a.mode == "starttls"
    controleur = Controller(Stockage(a.dossier, a.mode == "tls"), **options)
    controleur.start()
    print(controleur.port, flush=True)
    fin = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: fin.set())
    try:
        fin.wait()
    except KeyboardInterrupt:
        pass
    controleur.stop()


if __name__ == "__main__":
    main()
