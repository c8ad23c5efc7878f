"""What the scripts that read the running program over AT-SPI share: the failures they collect
(each printed as it is found, so that a run shows all of them, not only the first) and a
bounded wait for something the program shows after a while."""

import time

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def wait_for(probe, seconds=10.0):
    end = time.time() + seconds
    while True:
        value = probe()
        if value or time.time() > end:
            return value
        time.sleep(0.05)
