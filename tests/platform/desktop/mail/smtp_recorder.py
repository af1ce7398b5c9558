"""An SMTP server on loopback that writes down every mail it receives, parsed by the standard email package.

Usage: smtp_recorder.py MODE FOLDER [CERT KEY] [USER PASSWORD]
MODE is plain, login, tls (TLS from the start) or starttls. Each mail becomes FOLDER/<n>.json; the port is printed
as "LISTENING <port>". The server ends when its standard input closes.
"""
import email
import email.policy
import hashlib
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(message["From"] or ""),
            "to": str(message["To"] or ""),
            "cc": str(message["Cc"] or ""),
            "has_bcc_header": message["Bcc"] is not None,
            "subject": str(message["Subject"] or ""),
            "body": body.get_content() if body is not None else None,
            "attachments": [
                {"name": part.get_filename(), "sha256": hashlib.sha256(part.get_content()).hexdigest()}
                for part in message.iter_attachments()
            ],
            "login": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else None,
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "defects": [str(defect) for defect in message.defects],
        }
        self.count += 1
        path = os.path.join(self.folder, "%03d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as out:
            json.dump(record, out, ensure_ascii=False)
        os.replace(path + ".tmp", path)
        return "250 OK"


def main():
    mode, folder = sys.argv[1], sys.argv[2]
    rest = sys.argv[3:]
    context = None
    if mode in ("tls", "starttls"):
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(rest[0], rest[1])
        rest = rest[2:]
    user, password = (rest + [None, None])[:2]

    def authenticator(server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user \
                and auth_data.password.decode() == password:
            return AuthResult(success=True, auth_data=auth_data)
        return AuthResult(success=False, handled=False)

    options = {"hostname": "127.0.0.1", "port": free_port()}
    if user:
        options.update(authenticator=authenticator, auth_required=True, auth_require_tls=(mode == "starttls"))
    else:
        options.update(auth_require_tls=False)
    if mode == "tls":
        options["ssl_context"] = context
    elif mode == "starttls":
        options.update(tls_context=context, require_starttls=True)
    controller = Controller(Recorder(folder), **options)
    controller.start()
    print("LISTENING %d" % options["port"], flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
