"""The speaker in a real terminal, where DELAY takes real time: SDL's disk audio
driver writes what the device plays to a file, measured afterwards."""

import shutil
import struct
import tempfile
from pathlib import Path

import terminal_session as ts

TITLE = 'Thank you for buying Quarrix'
RATE = 48000  # the rate the speaker asks for; the disk driver keeps it
BEL = b'\x07'


def bursts(path):
    """(start, end, half-wave lengths) of each stretch of sound in the file."""
    data = path.read_bytes() if path.exists() else b''
    samples = struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])
    found, i = [], 0
    while i < len(samples):
        if samples[i] == 0:
            i += 1
            continue
        start, runs = i, []
        while i < len(samples) and samples[i] != 0:
            run = i
            while i < len(samples) and samples[i] == samples[run]:
                i += 1
            runs.append(i - run)
        found.append((start, i, runs))
    return found


class SpeakerTest(ts.TestCase):
    def run_refusal(self, sound):
        """The menu's refusal of 'x' with QX_SOUND=sound: the bursts the device
        played, and the bytes the program wrote to the terminal meanwhile."""
        here = Path(tempfile.mkdtemp(prefix='qx-speaker-'))
        self.addCleanup(shutil.rmtree, here, True)
        raw, written = here / 'speaker.raw', here / 'written'
        with self.session('qx-menu', env={'QX_SOUND': sound, 'SDL_AUDIODRIVER': 'disk',
                                          'SDL_DISKAUDIOFILE': str(raw)}) as s:
            s.wait_for_text(TITLE)
            pane = self.tmux.panes[s.name]
            self.tmux.cmd('pipe-pane', '-O', '-t', pane, 'cat >> %s' % written)
            s.press('x')
            s.press('Escape')
            self.assertEqual(s.wait_for_exit(), 0)
            # The pipe's reader may lag the pane: wait for the shell's mark.
            s.wait_until(lambda: written.exists() and b'[exit ' in written.read_bytes(),
                         what='the terminal output in the pipe')
            self.tmux.cmd('pipe-pane', '-t', pane)
            return bursts(raw), written.read_bytes()

    def test_unset_plays_the_refusal_on_the_device_and_rings_no_bell(self):
        played, written = self.run_refusal('')
        self.assertEqual(len(played), 1, played)
        start, end, runs = played[0]
        self.assertAlmostEqual((end - start) * 1000 / RATE, 30, delta=5)
        whole = runs[:-1]
        self.assertAlmostEqual(RATE * len(whole) / (2 * sum(whole)), 200, delta=4)
        self.assertNotIn(BEL, written)

    def test_bell_rings_the_terminal_and_plays_nothing(self):
        played, written = self.run_refusal('bell')
        self.assertEqual(played, [])
        self.assertIn(BEL, written)


if __name__ == '__main__':
    ts.main()
