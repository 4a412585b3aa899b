#!/usr/bin/env python3
"""vyk beside less in a real terminal (tmux, 80x25), timed from outside.

  bench/viewer/vs_less.py --build build [--size 1G] [--runs 3] [--search-runs 1]

Writes a deterministic corpus (no needle in it) with the shared mkcorpus.py,
then times with the shared tmux_time.py, for each program: the first screen
(the launch itself), End from the top, one Page Down, and a search for a text
the corpus does not hold, started at the top. less runs with -S so that long
lines do not wrap and a page is 24 file lines, as in the viewer's window.
Prints the medians and vyk's time as a fraction of less's.
"""

import argparse
import json
import os
import re
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
TOOLS = HERE.parents[2] / 'shared' / 'tools'
NEEDLE = 'QQZX'  # the corpus never holds j, q, x or z


def time_it(args, cwd, runs):
    cmd = [sys.executable, str(TOOLS / 'tmux_time.py'), '--json', '-n', str(runs), '--cwd', cwd,
           '--timeout', '600', '--ready-timeout', '600'] + args
    out = subprocess.run(cmd, capture_output=True, text=True)
    line = out.stdout.strip().splitlines()[-1] if out.stdout.strip() else '{}'
    result = json.loads(line)
    if result.get('error'):
        print('  %s: %s' % (' '.join(args[-3:]), result['error']), file=sys.stderr)
    return result.get('median_ms')


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('--build', required=True, help='the build directory holding vyk')
    p.add_argument('--size', default='1G')
    p.add_argument('--dir', default='/tmp', help='where the corpus is written')
    p.add_argument('--runs', type=int, default=3)
    p.add_argument('--search-runs', type=int, default=1)
    a = p.parse_args()

    vyk = str(Path(a.build).resolve() / 'vyk')
    name = 'vs-less-%s.txt' % a.size
    corpus = Path(a.dir) / name
    if not corpus.exists():
        subprocess.run([sys.executable, str(TOOLS / 'mkcorpus.py'), '--size', a.size, '--out', str(corpus)],
                       check=True)
    with open(corpus, 'rb') as f:
        head = f.read(1 << 20).split(b'\n')
    # The 25th line heads the window after one page in both programs.
    line25 = head[24].decode('latin-1')[:60]
    top25 = r'\A' + re.escape(line25)
    cwd = str(corpus.parent)

    vyk_cmd = ['--', vyk, name]
    less_cmd = ['--', 'less', '-S', name]
    vyk_ready, less_ready = r'Line: \(    1\)', '^' + re.escape(name)
    cases = [
        ('first screen',
         ['--gate', '--until', vyk_ready] + vyk_cmd,
         ['--gate', '--until', less_ready] + less_cmd, a.runs),
        ('End',
         ['--ready', vyk_ready, '--keys', 'End', '--until', r'Line: \(     \)'] + vyk_cmd,
         ['--ready', less_ready, '--keys', 'G', '--until', r'\(END\)'] + less_cmd, a.runs),
        ('Page Down',
         ['--ready', vyk_ready, '--keys', 'NPage', '--until', r'Line: \(   24\)'] + vyk_cmd,
         ['--ready', less_ready, '--keys', 'NPage', '--until', top25] + less_cmd, a.runs),
        ('absent search',
         ['--ready', vyk_ready, '--keys', 'F %s Enter' % NEEDLE, '--until', r'Not found\.'] + vyk_cmd,
         ['--ready', less_ready, '--keys', '/%s Enter' % NEEDLE, '--until', 'Pattern not found'] + less_cmd,
         a.search_runs),
    ]
    size = os.path.getsize(corpus)
    print('corpus %s, %d bytes; medians in ms' % (corpus, size))
    print('%-14s %12s %12s %10s' % ('', 'vyk', 'less', 'vyk/less'))
    for label, vyk_args, less_args, runs in cases:
        v = time_it(vyk_args, cwd, runs)
        l = time_it(less_args, cwd, runs)
        ratio = '%10.3f' % (v / l) if v and l else '%10s' % '-'
        print('%-14s %12s %12s %s' % (label, '%.1f' % v if v else '-', '%.1f' % l if l else '-', ratio),
              flush=True)
        if label == 'absent search' and v:
            print('%-14s %12.0f %12s   MB/s' % ('', size / 1e6 / (v / 1e3), '%.0f' % (size / 1e6 / (l / 1e3)) if l else '-'))


if __name__ == '__main__':
    main()
