#!/usr/bin/env python3
"""Holds idle TCP API connections and half-open HTTP requests open against a
running zevo, then times new function calls beside them and reports how much
zevo's resident memory grew. Called by bench/api/api_bench.sh.

The connections come from several loopback addresses (127.0.0.10 and up), so
that no one address passes the servers' cap of connections per address."""
import argparse
import http.client
import resource
import socket
import statistics
import time

PER_SOURCE = 400


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def source(index):
    return f"127.0.0.{10 + index // PER_SOURCE}"


def open_connections(port, count, payload):
    held = []
    for i in range(count):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind((source(i), 0))
        s.connect(("127.0.0.1", port))
        if payload:
            s.sendall(payload)
        held.append(s)
    return held


def timed_call(port, query):
    start = time.perf_counter()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    connection.request("GET", "/api?" + query, headers={"Host": f"127.0.0.1:{port}"})
    response = connection.getresponse()
    response.read()
    connection.close()
    return (time.perf_counter() - start) * 1000, response.status


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--http-port", type=int, required=True)
    parser.add_argument("--tcp-port", type=int, required=True)
    parser.add_argument("--idle-tcp", type=int, default=1000)
    parser.add_argument("--half-open", type=int, default=1000)
    parser.add_argument("--query", default="Function=PreviewInput&Input=1")
    args = parser.parse_args()

    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    before_ms = [timed_call(args.http_port, args.query)[0] for _ in range(5)]
    rss_before = rss_kib(args.pid)
    started = time.monotonic()
    tcp = open_connections(args.tcp_port, args.idle_tcp, b"")
    half_open = open_connections(args.http_port, args.half_open,
                                 f"GET /api HTTP/1.1\r\nHost: 127.0.0.1:{args.http_port}\r\n".encode())
    opened_s = time.monotonic() - started
    time.sleep(0.5)
    calls = [timed_call(args.http_port, args.query) for _ in range(20)]
    rss_after = rss_kib(args.pid)
    held_s = time.monotonic() - started
    statuses = sorted({status for _, status in calls})
    times = [ms for ms, _ in calls]
    print(f"held {len(tcp)} idle TCP connections and {len(half_open)} half-open HTTP requests "
          f"(opened in {opened_s:.2f} s, measured {held_s:.2f} s after the first)")
    print(f"new function call: median {statistics.median(times):.2f} ms, max {max(times):.2f} ms "
          f"(before: median {statistics.median(before_ms):.2f} ms), statuses {statuses}")
    print(f"zevo RSS: {rss_before / 1024:.1f} MB before, {rss_after / 1024:.1f} MB after, "
          f"grew {(rss_after - rss_before) / 1024:.1f} MB")
    for s in tcp + half_open:
        s.close()


if __name__ == "__main__":
    main()
