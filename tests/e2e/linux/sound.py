"""A private PulseAudio server with nothing but a null sink, whose monitor is recorded to a file.

The program is pointed at it with PULSE_SERVER, so whatever it plays ends up in the recording, at
the speed of the clock. Positions in the recording stand for moments: position() taken right after
a click is a moment no earlier than that click's sound could reach the sink.
"""

import array
import os
import shutil
import signal
import subprocess
import time

from desktop import end_with_parent

RATE = 44100
CHANNELS = 2
BYTES_PER_SECOND = RATE * CHANNELS * 2
SINK = "tornakel_e2e"

LOUD = 1000     # a peak of about -30 dB: music, not noise
SILENT = 50     # a null sink with nothing playing gives exact zeros


class SoundServer:
    def __init__(self, folder):
        self.folder = folder
        self.socket = os.path.join(folder, "native")
        self.recording = os.path.join(folder, "monitor.raw")
        self.server = None
        self.recorder = None
        self._log = None
        self._out = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    @property
    def client_env(self):
        return {"PULSE_SERVER": "unix:" + self.socket}

    def start(self):
        for tool in ("pulseaudio", "parec"):
            if not shutil.which(tool):
                raise RuntimeError(f"{tool} is not installed (packages pulseaudio, pulseaudio-utils, in packages.txt)")
        os.makedirs(self.folder, exist_ok=True)
        self._log = open(os.path.join(self.folder, "server.log"), "wb")
        self._out = open(self.recording, "wb")
        # Its own home and runtime folder, so it shares nothing with any other server; as root it
        # only warns that it is meant for the system mode.
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.folder,
               "XDG_RUNTIME_DIR": self.folder, "XDG_CONFIG_HOME": self.folder}
        self.server = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
             "--realtime=no", "--high-priority=no", "--disallow-exit", "--log-target=stderr",
             "-L", f"module-null-sink sink_name={SINK} rate={RATE} channels={CHANNELS}",
             "-L", f"module-native-protocol-unix socket={self.socket} auth-anonymous=1"],
            env=env, stdout=subprocess.DEVNULL, stderr=self._log, preexec_fn=end_with_parent)
        deadline = time.monotonic() + 10
        while not os.path.exists(self.socket):
            if self.server.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the sound server did not start; see " + self.folder + "/server.log")
            time.sleep(0.02)
        self.recorder = subprocess.Popen(
            ["parec", "--server=unix:" + self.socket, f"--device={SINK}.monitor", "--raw",
             "--format=s16le", f"--channels={CHANNELS}", f"--rate={RATE}", "--latency-msec=20",
             "--file-format=raw"],
            env=env, stdout=self._out, stderr=subprocess.DEVNULL, preexec_fn=end_with_parent)
        # Recording has begun once the first samples arrive.
        while self.position() <= 0:
            if self.recorder.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("could not record the sound server's monitor")
            time.sleep(0.02)

    def close(self):
        for proc in (self.recorder, self.server):
            if proc and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        for f in (self._out, self._log):
            if f:
                f.close()

    def streams(self):
        """The server's playback streams (sink inputs) now, one line each."""
        for attempt in range(5):
            # A busy server may turn a client away now and then.
            result = subprocess.run(["pactl", "--server=unix:" + self.socket, "list", "short", "sink-inputs"],
                                    capture_output=True, text=True, timeout=10)
            if result.returncode == 0:
                return result.stdout.splitlines()
            time.sleep(0.01)
        raise RuntimeError("pactl cannot list the sound server's streams: " + result.stderr.strip())

    def position(self):
        """Seconds of sound recorded so far."""
        try:
            return os.path.getsize(self.recording) / BYTES_PER_SECOND
        except OSError:
            return 0.0

    def peak(self, start, end):
        """The loudest sample between the two positions, waiting until they are recorded."""
        deadline = time.monotonic() + (end - self.position()) + 5
        while self.position() < end:
            if time.monotonic() > deadline:
                raise TimeoutError("the recording stopped growing")
            time.sleep(0.02)
        first = int(max(start, 0) * RATE) * CHANNELS * 2
        last = int(end * RATE) * CHANNELS * 2
        with open(self.recording, "rb") as f:
            f.seek(first)
            samples = array.array("h", f.read(last - first))
        return max((abs(s) for s in samples), default=0)

    def first_loud(self, start, within):
        """The first position after `start` where a loud 0.1 s slice begins, or None within `within` s."""
        step = 0.1
        t = start
        while t < start + within:
            if self.peak(t, t + step) >= LOUD:
                return t
            t += step
        return None
