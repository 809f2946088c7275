#!/usr/bin/python3
"""A real guest inside a site that guesses call passwords, measured: while
wrong passwords come from many /64 networks of one IPv6 /48, how long a
guest with the right password from a clean /64 of that /48 takes to join.

  guess_trial.py BUILD [--networks N] [--per-network K] [--joins J]
                 [--every E] [--quiet LOAD]

Needs root (it makes a network namespace), iproute2, Xvfb and
python3-websockets (scripts/deps.sh installs them). zevo runs in this computer's namespace
(CPU renderer, a home of its own, the guest server on the network over
https with its own certificate), one call input with a password. The
guessers run in a peer namespace joined by a veth pair: N networks
2001:db8:77:<n>::/64 of one /48, each with K sockets that join with a
wrong password, again as soon as they are closed, until the last guest
has joined. From the start, every E seconds, a guest of the clean network 2001:db8:77:ff00::/64
joins with the right password: the time from its connecting until
"joined", or what closed it, J times.
Goal: every guest joins within 5 s, while the guessing stays paced (the
guesses judged per second are printed).
"""
import argparse
import asyncio
import json
import os
import ssl
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import call_trial as ct  # noqa: E402

PEER = "zevoguess"
HOST6 = "fd77::1"
PEER6 = "fd77::2"
SITE = "2001:db8:77"


def sh(*command, check=True):
    return subprocess.run(list(command), check=check, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_peer(networks):
    sh("ip", "netns", "del", PEER, check=False)
    sh("ip", "link", "del", "zg0", check=False)
    sh("ip", "netns", "add", PEER)
    sh("ip", "link", "add", "zg0", "type", "veth", "peer", "name", "zg1")
    sh("ip", "link", "set", "zg1", "netns", PEER)
    sh("ip", "-6", "addr", "add", HOST6 + "/64", "dev", "zg0", "nodad")
    sh("ip", "link", "set", "zg0", "up")
    peer = ["ip", "netns", "exec", PEER]
    sh(*peer, "ip", "link", "set", "lo", "up")
    sh(*peer, "ip", "link", "set", "zg1", "up")
    sh(*peer, "ip", "-6", "addr", "add", PEER6 + "/64", "dev", "zg1", "nodad")
    batch = "".join(f"address add {SITE}:{n:x}::2/128 dev zg1 nodad\n" for n in list(range(1, networks + 1)) + [0xff00])
    subprocess.run(peer + ["ip", "-6", "-batch", "-"], input=batch.encode(), check=True)
    sh("ip", "-6", "route", "add", SITE + "::/48", "via", PEER6, "dev", "zg0")


def drop_peer():
    sh("ip", "-6", "route", "del", SITE + "::/48", check=False)
    sh("ip", "link", "del", "zg0", check=False)
    sh("ip", "netns", "del", PEER, check=False)


# What runs in the peer namespace: the guessers and the clean guest.
PEER_SCRIPT = r'''
import asyncio, json, ssl, sys, time
import websockets
port, site, networks, per, seconds, joins, every, password = sys.argv[1:9]
port, networks, per, seconds, joins, every = int(port), int(networks), int(per), float(seconds), int(joins), float(every)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
context.check_hostname = False
context.verify_mode = ssl.CERT_NONE
url = f"wss://[fd77::1]:{port}/ws"
guesses = [0]
end = time.time() + seconds

async def join(address, secret, name):
    started = time.time()
    try:
        async with websockets.connect(url, ssl=context, local_addr=(address, 0), open_timeout=20,
                                      max_size=2**20, ping_interval=None) as socket:
            opened = time.time() - started
            await socket.send(json.dumps({"t": "join", "name": name, "password": secret}))
            while True:
                message = json.loads(await asyncio.wait_for(socket.recv(), 30))
                if message.get("t") == "joined":
                    return f"joined in {time.time() - started:.2f} s (open after {opened:.2f} s)"
                if message.get("t") == "error":
                    return f"error {message.get('code')} after {time.time() - started:.2f} s"
    except Exception as error:
        return f"{type(error).__name__} {getattr(error, 'reason', '') or error} after {time.time() - started:.2f} s"

async def guesser(address):
    while time.time() < end:
        guesses[0] += 1
        await join(address, "wrong-%d" % guesses[0], "G")

async def guest():
    out = []
    for k in range(joins):
        await asyncio.sleep(every)
        result = await join(f"{site}:ff00::2", password, "Guest")
        print(f"guest {k + 1} at {k * every + every:.0f} s: {result}", flush=True)
        out.append(result)

async def main():
    tasks = [asyncio.create_task(guesser(f"{site}:{n:x}::2")) for n in range(1, networks + 1) for _ in range(per)]
    await guest()
    for task in tasks:
        task.cancel()
    print(f"guesses started: {guesses[0]}", flush=True)

asyncio.run(main())
'''


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--networks", type=int, default=250)
    parser.add_argument("--per-network", type=int, default=2)
    parser.add_argument("--joins", type=int, default=4)
    parser.add_argument("--every", type=float, default=15)
    parser.add_argument("--quiet", type=float, default=0)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    give_up = time.time() + 600
    while args.quiet and time.time() < give_up and ct.load() >= args.quiet:
        time.sleep(5)
    print(f"load {ct.load()}", flush=True)
    scratch = tempfile.mkdtemp(prefix="guess-trial-")
    xvfb, display = ct.start_xvfb()
    zevo = None
    try:
        make_peer(args.networks)
        # The guest server on the network, as the call settings page stores it.
        os.makedirs(os.path.join(scratch, "zevo", "config", "ZEVO"))
        with open(os.path.join(scratch, "zevo", "config", "ZEVO", "ZEVO.conf"), "w") as f:
            f.write("[call]\nlanEnabled=true\nhttps=true\n")
        zevo = ct.Zevo(build, "zevo", scratch, display, {"QT_LOGGING_RULES": "*.debug=false"})
        zevo.wait_ready()
        zevo.api("AddInput", Value=f"VideoCall|Password={ct.PASSWORD}")
        time.sleep(3)
        seconds = args.joins * args.every + 5
        peer = subprocess.run(["ip", "netns", "exec", PEER, sys.executable, "-c", PEER_SCRIPT, str(zevo.call_port), SITE,
                               str(args.networks), str(args.per_network), str(seconds), str(args.joins),
                               str(args.every), ct.PASSWORD], capture_output=True, text=True)
        print(peer.stdout, end="")
        if peer.returncode:
            print(peer.stderr[-2000:])
        lines = zevo.lines()
        for line in [line for line in lines if "Call:" in line][:10]:
            print("log:", line)
        held = [line for line in lines if "GUI thread held" in line]
        print(f"GUI thread held over 16 ms: {len(held)} times", flush=True)
        print(f"load {ct.load()}", flush=True)
    finally:
        if zevo:
            zevo.stop()
        xvfb.kill()
        drop_peer()


if __name__ == "__main__":
    sys.exit(main())
