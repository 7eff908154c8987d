#!/usr/bin/env python3
"""A loopback HTTP proxy in front of the score server, for the cases where the server goes away mid-session.

  scores_proxy.py UPSTREAM PORT_FILE [--down-after-filed] [--port N] [--tls CERT KEY]

Forwards every request to UPSTREAM (http://127.0.0.1:PORT) and its reply back, and writes the port it
listens on to PORT_FILE once it listens (on --port N, or a free one). With --down-after-filed, the first
run-filed notice (POST .../filed) is forwarded, then the proxy stops listening before it answers: from that
moment the server cannot be reached, as when it went down right after the notice, so the journal's upload
that follows is refused a connection, deterministically. The proxy then ends. With --tls, it speaks
HTTPS with the certificate chain CERT and its key KEY (PEM files), as a TLS proxy in front of a server does.
"""
import http.client
import http.server
import os
import ssl
import sys
import threading
import urllib.parse


def main():
    upstream = urllib.parse.urlsplit(sys.argv[1])
    port_file = sys.argv[2]
    down_after_filed = '--down-after-filed' in sys.argv
    port = int(sys.argv[sys.argv.index('--port') + 1]) if '--port' in sys.argv else 0
    done = threading.Event()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = 'HTTP/1.0'

        def setup(self):
            # The TLS handshake, in this connection's own thread (a client that refuses the certificate
            # ends here, and only this connection with it).
            if isinstance(self.request, ssl.SSLSocket):
                self.request.settimeout(10)
                self.request.do_handshake()
            super().setup()

        def forward(self):
            length = int(self.headers.get('Content-Length') or 0)
            body = self.rfile.read(length) if length else None
            conn = http.client.HTTPConnection(upstream.hostname, upstream.port, timeout=30)
            headers = {k: v for k, v in self.headers.items() if k.lower() not in ('host', 'connection')}
            conn.request(self.command, self.path, body=body, headers=headers)
            reply = conn.getresponse()
            data = reply.read()
            if down_after_filed and self.command == 'POST' and self.path.endswith('/filed'):
                # Nothing more gets through: the listener closes before the game hears the answer.
                server.shutdown()
                server.socket.close()
                done.set()
            self.send_response(reply.status, reply.reason)
            for k, v in reply.getheaders():
                if k.lower() not in ('connection', 'transfer-encoding', 'content-length', 'keep-alive'):
                    self.send_header(k, v)
            self.send_header('Content-Length', str(len(data)))
            self.send_header('Connection', 'close')
            self.end_headers()
            self.wfile.write(data)

        do_GET = do_POST = do_PUT = do_DELETE = forward

        def log_message(self, fmt, *args):
            sys.stderr.write('proxy: %s %s\n' % (self.command, self.path))

    class Server(http.server.ThreadingHTTPServer):
        allow_reuse_address = True
        daemon_threads = True

    server = Server(('127.0.0.1', port), Handler)
    if '--tls' in sys.argv:
        i = sys.argv.index('--tls')
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[i + 1], sys.argv[i + 2])
        # Each connection's handshake runs in its handler's thread, not in the listener's accept.
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    with open(port_file + '.tmp', 'w') as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + '.tmp', port_file)
    thread = threading.Thread(target=server.serve_forever, kwargs={'poll_interval': 0.05}, daemon=True)
    thread.start()
    done.wait()
    # Let the last reply finish before the process ends.
    threading.Event().wait(0.5)


if __name__ == '__main__':
    main()
