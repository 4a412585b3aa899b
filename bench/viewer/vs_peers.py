#!/usr/bin/env python3
"""What a user of vyk gets, beside less, grep, rg and dd, measured in one run.

  bench/viewer/vs_peers.sh [OPTIONS]                 # installs ripgrep, builds Release, runs this
  bench/viewer/vs_peers.py --build build [OPTIONS]   # on a build at hand
  bench/viewer/vs_peers.py --build build --quick     # a smoke run: small files, few runs
  bench/viewer/vs_peers.py --build build --only search --load 4 --without-helpers  # a loaded machine

Every terminal figure comes from a real run in tmux (80x25) timed from outside
with the shared tmux_time.py at its finest interval (it spins), sound at its
default (no QX_SOUND, no SDL_ setting; the user's QX_ and SDL_ settings and
less's LESS, LESSOPEN and LESSCLOSE are taken out of the environment first):

- start-up: the launch keystroke to the first screen (--gate), vyk and less
  alternating, of a 3-line file, of the small and the --big-size text, of
  `cat` of the big one into a pipe and of a coloured text (beside `less -R`);
  the floor of the method (a program that only writes the awaited text);
  `--version`, spawn to exit, alternating with `less --version`;
  End and one Page Down on the text corpus;
- peak RSS (VmHWM, read while the program still runs; the highest of the
  runs) of a terminal session that sounds no tone (End, Home, 400 Page Downs,
  Home, an absent F and S) on a small and a huge text, the address-space
  layout fixed (setarch -R) where the system allows; of an empty file, whose
  first paint sounds a tone, with the sound at its default and on SDL's disk
  audio driver;
- the window (QX_CONSOLE=window on a private Xvfb): peak RSS at its first
  screen, and the GL libraries its memory map holds (and, apart, the two of
  Mesa that the system's SDL links itself, which hold no GL);
- ldd of qx-menu, vyk and less: how many libraries, and any named SDL;
- F and S timed from Enter to the screen ("Not found." or the found line),
  the page cache warm, beside `grep -c [-i] -F`, `rg -c [-i] -F` (both with
  LC_ALL=C) and `dd bs=1M` reading the same file, each round running all of
  them in turn, on the three corpora of the shared mkcorpus.py: its text, its
  --letters with a 15-letter needle and its --tabs 2 with a needle holding a
  space; one needle placed near the end (at 99 %), one absent; and the text
  again with --sgr (coloured as a coloured diff is), F and S there beside the
  same on the plain text;
- the pager's / with a regular expression, the same way on the three corpora
  with the absent needle: one that requires the needle as a literal, one
  (an alternation) that requires none, beside `grep -c -E` and `rg -c` (both
  -i where the expression has no capital, as vyk's smart case; LC_ALL=C);
- End on the text corpus through a pipe (`cat file |`), beside less's G;
  the peak RSS of the same session through a pipe, on the coloured text and
  on the text gzipped;
- with --load N, N busy processes run beside every measure (a loaded
  machine); with --without-helpers, F and S are timed again with vyk held to
  two processors, where the scan starts no helper threads;
- the line number after End on a text of --huge-size (5 GiB): End pressed to
  the number counted on the title row, the page cache warm, beside `wc -l`
  counting the same file.

Each goal prints its ratio beside it, "short of goal" where it falls short.
The corpora are kept in --dir for the next run, the huge one is deleted.
The load average is printed with each section: the figures are only as
steady as the machine.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parents[1]
TOOLS = SOURCE.parent / 'shared' / 'tools'
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(SOURCE / 'tests' / 'e2e'))
from tmux_time import Tmux  # noqa: E402

KIB_PER_MIB = 1024
FIRST_SCREEN = r'Line: \(    1\)'
# After a search's hit near the end: blank until counted, then a long number.
FOUND_NUMBER = r'Line: \((     | *\d{3,})\)'
AT_THE_END = r'\A.*100%'  # the title row after End, before the number is counted
NOT_FOUND = r'Not found\.'
NO_MESSAGE = r'\A(?![\s\S]*Not found)'
PAGE_DOWNS = 400  # stays inside a 1 MiB text: the line count then reads 1 + 23 x 400
SESSION_NEEDLE = 'QQZX'  # the text corpus never holds j, q, x or z
COMMON_LETTERS = 'se ne te'  # common letters and words, yet absent (the peers' counts say so if not)
GL_LIBRARIES = re.compile(r'/(libGL|libEGL|libGLX|libOpenGL|libGLES|libLLVM|libgallium|[^/]*_dri)[^/]*$|/dri/')
# The system's SDL links these itself; they hold no GL and load no driver
# unless a display server of their own kind is used, so they are reported,
# not counted against the goal.
GL_NEIGHBOURS = re.compile(r'/(libgbm|libwayland-egl)[^/]*$')


class Corpus:
    """One of mkcorpus.py's texts, with a needle placed near its end and one
    absent from it."""

    def __init__(self, label, options, size, placed, absent, common=None):
        self.label, self.options, self.size = label, options, size
        self.placed, self.absent = placed, absent
        # Absent too, but of letters the text is full of: the scan's
        # candidates then fall in coloured lines as often as in plain ones.
        self.common = common
        self.path = None

    def needles(self):
        """(needle, found, how it is placed) for each needle searched."""
        found = [(self.absent, False, 'absent'), (self.placed, True, 'near the end')]
        return found + ([(self.common, False, 'absent, common letters')] if self.common else [])


def load():
    return 'load average %.1f %.1f %.1f' % os.getloadavg()


def section(title):
    print('\n== %s (%s)' % (title, load()), flush=True)


def median(values):
    return statistics.median(values) if values else None


def spread(values):
    return '%.1f-%.1f' % (min(values), max(values)) if values else '-'


def mib(kib):
    return '%.2f MiB' % (kib / KIB_PER_MIB) if kib is not None else '-'


def parse_size(text):
    m = re.fullmatch(r'(\d+(?:\.\d+)?)([KMG]?)', text.strip().upper())
    if not m:
        raise argparse.ArgumentTypeError('a size is a number with K, M or G: %r' % text)
    return int(float(m.group(1)) * 1024 ** ' KMG'.index(m.group(2) or ' '))


def size_name(n):
    for unit, scale in (('G', 1 << 30), ('M', 1 << 20), ('K', 1 << 10)):
        if n >= scale and n % scale == 0:
            return '%d%s' % (n // scale, unit)
    return str(n)


# -- the goals ----------------------------------------------------------------
class Goals:
    """Each goal's figure, as a row of the closing table."""

    def __init__(self):
        self.rows = []

    def check(self, what, figure, ratio, goal, met):
        verdict = '-' if ratio is None else ('met' if met else 'short of goal')
        self.rows.append((what, figure, ratio if ratio is not None else '-', goal, verdict))
        print('  %-64s %-22s %s  (goal %s)%s' % (what, figure, ratio if ratio is not None else '-', goal,
                                                '  short of goal' if verdict == 'short of goal' else ''),
              flush=True)

    def at_most(self, what, figure, ratio, goal):
        self.check(what, figure, None if ratio is None else '%.2f' % ratio, '<= %.1f' % goal,
                   ratio is not None and ratio <= goal)

    def at_least(self, what, figure, ratio, goal):
        self.check(what, figure, None if ratio is None else '%.2f' % ratio, '>= %.1f' % goal,
                   ratio is not None and ratio >= goal)

    def report(self, what, figure):
        self.rows.append((what, figure, '-', 'reported', '-'))
        print('  %-64s %s' % (what, figure), flush=True)

    def table(self):
        print('\n| measure | figure | against the goal | goal | |')
        print('|---|---|---|---|---|')
        for row in self.rows:
            print('| %s |' % ' | '.join(row))


# -- timing -------------------------------------------------------------------
def tmux_time(args, cwd, interval):
    """One run of the shared timing script; its time in ms, or None."""
    cmd = [sys.executable, str(TOOLS / 'tmux_time.py'), '--json', '-n', '1', '--interval', str(interval),
           '--cwd', cwd, '--timeout', '600', '--ready-timeout', '600'] + args
    out = subprocess.run(cmd, capture_output=True, text=True, stdin=subprocess.DEVNULL)
    lines = out.stdout.strip().splitlines()
    result = json.loads(lines[-1]) if lines else {'error': out.stderr.strip() or 'no output'}
    if result.get('error'):
        print('    %s: %s' % (' '.join(args[-2:]), result['error']), file=sys.stderr)
    return result.get('median_ms')


def wall_ms(argv, env=None):
    """Spawn to exit of ARGV, its output thrown away; (ms, exit status)."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_DUP2, 1, 2)]
    t0 = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, env or os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    return (time.perf_counter() - t0) * 1e3, os.waitstatus_to_exitcode(status)


def alternate(rounds, programs):
    """Runs each (name, function) in turn, ROUNDS times; the times by name."""
    times = {name: [] for name, _ in programs}
    for _ in range(rounds):
        for name, run in programs:
            t = run()
            if t is not None:
                times[name].append(t)
    return times


# -- the files ----------------------------------------------------------------
def mkcorpus(path, size, options=(), needle=None):
    if path.exists() and path.stat().st_size == size:
        return path
    cmd = [sys.executable, str(TOOLS / 'mkcorpus.py'), '--size', str(size), '--out', str(path)] + list(options)
    if needle:
        cmd += ['--needle', needle, '--at', '99%']
    subprocess.run(cmd, check=True)
    return path


def warm(path):
    """Reads the file once, so that every timed run finds it in the page cache."""
    wall_ms(['dd', 'if=%s' % path, 'of=/dev/null', 'bs=1M'])


# -- start-up -----------------------------------------------------------------
class Launch:
    """One first screen to time: vyk's command and less's, from the same
    folder, and what each shows once its first screen is up."""

    def __init__(self, label, path, vyk_cmd, less_cmd, less_ready):
        self.label, self.path = label, path
        self.vyk_cmd, self.less_cmd, self.less_ready = vyk_cmd, less_cmd, less_ready


def launches(a, vyk, small):
    d = Path(a.dir)
    short = d / 'qx-vs-peers-3-lines.txt'
    short.write_bytes(b'one\ntwo\nthree\n')
    big = mkcorpus(d / ('qx-vs-peers-text-%s.txt' % size_name(a.big_size)), a.big_size)
    coloured = mkcorpus(d / ('qx-vs-peers-coloured-%s.txt' % size_name(a.small_size)), a.small_size, ['--sgr'])
    titled = lambda path: '^' + re.escape(path.name)
    piped = lambda program: ['sh', '-c', 'cat %s | exec %s' % (shell_word(big.name), program)]
    return [Launch('3-line file', short, [vyk, short.name], ['less', '-S', short.name], titled(short)),
            Launch('%s file' % size_name(a.small_size), small, [vyk, small.name], ['less', '-S', small.name],
                   titled(small)),
            Launch('%s file' % size_name(a.big_size), big, [vyk, big.name], ['less', '-S', big.name], titled(big)),
            # less's prompt on a pipe is a lone colon.
            Launch('`cat %s |`' % size_name(a.big_size), big, piped(shell_word(vyk)), piped('less -S'), '^:$'),
            Launch('coloured file (less -R)', coloured, [vyk, coloured.name], ['less', '-R', '-S', coloured.name],
                   titled(coloured)),
            # less reads a compressed file through Debian's input filter.
            Launch('%s .gz (less with lesspipe)' % size_name(a.big_size), gzipped(big), [vyk, big.name + '.gz'],
                   ['env', 'LESSOPEN=| /usr/bin/lesspipe %s', 'less', '-S', big.name + '.gz'],
                   titled(gzipped(big)))]


def gzipped(path):
    """path's gzip beside it, made once."""
    gz = path.with_name(path.name + '.gz')
    if not gz.exists() or gz.stat().st_mtime < path.stat().st_mtime:
        with open(gz, 'wb') as out:
            subprocess.run(['gzip', '-c', '-6', str(path)], stdout=out, check=True)
    return gz


FLOOR_PROGRAM = r"""#include <unistd.h>
int main(int argc, char **argv) { (void)argc; write(1, argv[1], __builtin_strlen(argv[1])); pause(); return 0; }
"""


def method_floor(a, vyk, goals):
    """What the timing itself takes: a program that writes the awaited text at
    once and waits, beside vyk and less on the 3-line file. A first screen
    can come no sooner than this one."""
    cc = shutil.which('cc')
    if not cc:
        print('  (no cc: the floor of the method is not measured)')
        return
    d = Path(a.dir)
    program = d / 'qx-vs-peers-floor'
    source = d / 'qx-vs-peers-floor.c'
    source.write_text(FLOOR_PROGRAM)
    subprocess.run([cc, '-O2', '-o', str(program), str(source)], check=True)
    short = d / 'qx-vs-peers-3-lines.txt'
    gate = lambda ready, cmd: lambda: tmux_time(['--gate', '--until', ready, '--'] + cmd, str(d), a.interval)
    times = alternate(a.launches, [('floor', gate(FIRST_SCREEN, [str(program), 'Line: (    1)'])),
                                   ('vyk', gate(FIRST_SCREEN, [vyk, short.name])),
                                   ('less', gate('^' + re.escape(short.name), ['less', '-S', short.name]))])
    f, v, l = (median(times[k]) for k in ('floor', 'vyk', 'less'))
    goals.report('floor of the method: a program that only writes, / vyk / less, 3 lines',
                 '%s / %s / %s ms' % (fmt(f), fmt(v), fmt(l)))


def start_up(a, vyk, small, goals):
    section('start-up: %d alternating launches each' % a.launches)
    gate = lambda cwd, ready, cmd: lambda: tmux_time(['--gate', '--until', ready, '--'] + cmd, cwd, a.interval)
    for launch in launches(a, vyk, small):
        warm(launch.path)
        cwd = str(launch.path.parent)
        times = alternate(a.launches, [('vyk', gate(cwd, FIRST_SCREEN, launch.vyk_cmd)),
                                       ('less', gate(cwd, launch.less_ready, launch.less_cmd))])
        v, l = median(times['vyk']), median(times['less'])
        for prog in ('vyk', 'less'):
            print('  first screen of a %s, %-4s median %s ms; each: %s' % (
                launch.label, prog, fmt(median(times[prog])), ' '.join('%.2f' % t for t in sorted(times[prog]))))
        goals.at_most('first screen of a %s, vyk / less (median)' % launch.label, '%s / %s ms' % (fmt(v), fmt(l)),
                      v / l if v and l else None, 0.9)

    method_floor(a, vyk, goals)

    floor = median([wall_ms(['true'])[0] for _ in range(a.version_runs)])
    times = alternate(a.version_runs, [('vyk', lambda: wall_ms([vyk, '--version'])[0]),
                                       ('less', lambda: wall_ms(['less', '--version'])[0])])
    v, l = median(times['vyk']), median(times['less'])
    print('  --version, spawn to exit: vyk %s ms (%s), less %s ms (%s); `true` takes %.2f ms' % (
        fmt(v), spread(times['vyk']), fmt(l), spread(times['less']), floor))
    goals.at_most('vyk --version / less --version (median)', '%s / %s ms' % (fmt(v), fmt(l)),
                  v / l if v and l else None, 1.0)


def moves(a, vyk, text):
    section('End and one Page Down on the %s text, %d alternating runs each' % (size_name(text.stat().st_size),
                                                                                a.search_runs))
    cwd, name = str(text.parent), text.name
    with open(text, 'rb') as f:
        line25 = f.read(1 << 20).split(b'\n')[24].decode('latin-1')[:60]
    less_ready = '^' + re.escape(name)
    cases = [('End', ['--ready', FIRST_SCREEN, '--keys', 'End', '--until', AT_THE_END],
              ['--ready', less_ready, '--keys', 'G', '--until', r'\(END\)']),
             # The 25th line heads the window after one page in both.
             ('Page Down', ['--ready', FIRST_SCREEN, '--keys', 'NPage', '--until', r'Line: \(   24\)'],
              ['--ready', less_ready, '--keys', 'NPage', '--until', r'\A' + re.escape(line25)])]
    for label, vyk_args, less_args in cases:
        times = alternate(a.search_runs, [
            ('vyk', lambda: tmux_time(vyk_args + ['--', vyk, name], cwd, a.interval)),
            ('less', lambda: tmux_time(less_args + ['--', 'less', '-S', name], cwd, a.interval))])
        v, l = median(times['vyk']), median(times['less'])
        print('  %-10s vyk %s ms, less %s ms: vyk / less %s' % (label, fmt(v), fmt(l),
                                                                 '%.3g' % (v / l) if v and l else '-'))


def pipe_end(a, vyk, goals):
    text = corpora(a)[0]
    mkcorpus(text.path, text.size, text.options, text.placed)
    warm(text.path)
    section('End on a %s pipe (cat file |), %d alternating runs each' % (size_name(text.size), a.search_runs))
    with open(text.path, 'rb') as f:
        first = f.readline(60).decode('latin-1').rstrip('\n')[:40]
    cwd = str(text.path.parent)
    vyk_args = ['--ready', FIRST_SCREEN, '--keys', 'End', '--until', AT_THE_END, '--'] + piped([], vyk, text.path)
    less_args = (['--ready', r'\A' + re.escape(first), '--keys', 'G', '--until', r'\(END\)', '--']
                 + piped([], 'less -S', text.path))
    times = alternate(a.search_runs, [('vyk', lambda: tmux_time(vyk_args, cwd, a.interval)),
                                      ('less', lambda: tmux_time(less_args, cwd, a.interval))])
    v, l = median(times['vyk']), median(times['less'])
    print('  End: vyk %s ms (%s), less %s ms (%s)' % (fmt(v), spread(times['vyk']), fmt(l), spread(times['less'])))
    goals.at_least('End on a %s pipe, less / vyk' % size_name(text.size), '%s / %s ms' % (fmt(v), fmt(l)),
                   l / v if v and l else None, 10.0)


def fmt(ms):
    return '%.2f' % ms if ms is not None else '-'


# -- memory -------------------------------------------------------------------
def fixed_layout():
    """setarch -R where it works: the peak RSS moves by some 100 KiB from one
    process to the next with a randomised address-space layout."""
    return shutil.which('setarch') and subprocess.run(['setarch', '-R', 'true']).returncode == 0


def session_rss(t, command, cwd):
    """Peak RSS (KiB) of a session that sounds no tone: COMMAND's process
    (vyk itself, by exec) in the pane."""
    name = 'rss'
    t.start(name, command, cwd=cwd)
    try:
        t.wait_for(name, FIRST_SCREEN, 600, 0.001)
        steps = [(['End'], AT_THE_END), (['Home'], FIRST_SCREEN),
                 (['NPage'] * PAGE_DOWNS, r'Line: \(%5d\)' % (1 + 23 * PAGE_DOWNS)), (['Home'], FIRST_SCREEN)]
        for command, prompt in (('F', 'Find: '), ('S', r'Find\(case-sen\): ')):
            steps += [([command, SESSION_NEEDLE], prompt + SESSION_NEEDLE), (['Enter'], NOT_FOUND),
                      (['x'], NO_MESSAGE)]
        for keys, screen in steps:
            t.send_keys(name, *keys)
            t.wait_for(name, screen, 600, 0.001)
        return t.peak_rss_kib(name)
    finally:
        t.kill(name)


def tone_rss(t, vyk, empty, env):
    """Peak RSS (KiB) of a run on an empty file, whose first paint sounds a tone."""
    name = 'tone'
    t.start(name, [vyk, empty.name], cwd=str(empty.parent), env=env)
    try:
        t.wait_for(name, 'File is empty', 60, 0.001)
        time.sleep(1.0)  # the tone's 100 ms, and the sound device's opening
        return t.peak_rss_kib(name)
    finally:
        t.kill(name)


def memory(a, vyk, small, goals):
    section('peak RSS of terminal runs, sound at its default, the highest of %d runs each' % a.rss_runs)
    huge = Path(a.dir) / ('qx-vs-peers-text-%s.txt' % size_name(a.huge_size))
    mkcorpus(huge, a.huge_size)
    empty = Path(a.dir) / 'qx-vs-peers-empty.txt'
    empty.write_bytes(b'')
    prefix = ['setarch', '-R'] if fixed_layout() else []
    if not prefix:
        print('  (address-space layout randomised: setarch -R does not work here)')
    rss = {}
    sizes = ((small, a.small_size), (huge, a.huge_size))
    try:
        with Tmux() as t:
            for path, size in sizes:
                runs = [session_rss(t, prefix + [vyk, path.name], str(path.parent)) for _ in range(a.rss_runs)]
                # The highest of the runs: even with the layout fixed, a run
                # that opens the sound device takes one of two figures some
                # 200 KiB apart, whatever the file, and a user may get either.
                rss[size] = max([r for r in runs if r is not None], default=None)
                print('  session on the %s text: %s KiB' % (size_name(size), runs))
            tones = {}
            for label, env in (('sound at its default', {}),
                               ("SDL's disk audio driver", {'SDL_AUDIODRIVER': 'disk', 'SDL_DISKAUDIOFILE': os.devnull})):
                tones[label] = max([r for r in (tone_rss(t, vyk, empty, env) for _ in range(a.rss_runs))
                                    if r is not None], default=None)
    finally:
        huge.unlink(missing_ok=True)
    low, high = rss.get(a.small_size), rss.get(a.huge_size)
    for _, size in sizes:
        goals.at_most('peak RSS, no tone, %s text (MiB)' % size_name(size), mib(rss.get(size)),
                      rss[size] / KIB_PER_MIB if rss.get(size) else None, 4.5)
    flat = abs(high - low) if low and high else None
    goals.check('peak RSS, %s beside %s text, difference (KiB)' % (size_name(a.huge_size), size_name(a.small_size)),
                '%+d KiB' % (high - low) if flat is not None else '-', None if flat is None else str(flat),
                '<= 128', flat is not None and flat <= 128)
    for label, kib in tones.items():
        goals.report('peak RSS after a tone, %s' % label, mib(kib))
    input_memory(a, vyk, prefix, low, goals)


def piped(prefix, vyk, path):
    """A shell line that runs vyk on PATH's bytes through a pipe, vyk being
    the pane's process (its RSS is the pane's)."""
    return ['bash', '-c', 'exec %s %s < <(cat %s)' % (' '.join(prefix), vyk, shell_word(str(path)))]


def gzipped(path):
    gz = path.with_name(path.name + '.gz')
    if not gz.exists() or gz.stat().st_mtime < path.stat().st_mtime:
        with open(gz, 'wb') as out:
            subprocess.run(['gzip', '-1c', str(path)], stdout=out, check=True)
    return gz


def input_memory(a, vyk, prefix, small_kib, goals):
    """Peak RSS of the same session on the text through a pipe, on the
    coloured text and on the text gzipped: the spool and the styled rows'
    reads are bounded, so each stays where the small file's is."""
    size = a.text_size
    # Without the search corpora's needles: the session's searches find nothing.
    text = mkcorpus(Path(a.dir) / ('qx-vs-peers-text-%s.txt' % size_name(size)), size)
    coloured = mkcorpus(Path(a.dir) / ('qx-vs-peers-coloured-%s.txt' % size_name(size)), size, ['--sgr'])
    cases = [('a %s pipe' % size_name(size), piped(prefix, vyk, text)),
             ('the coloured %s text' % size_name(size), prefix + [vyk, coloured.name]),
             ('the %s text gzipped' % size_name(size), prefix + [vyk, gzipped(text).name])]
    with Tmux() as t:
        for label, command in cases:
            runs = [session_rss(t, command, a.dir) for _ in range(a.rss_runs)]
            kib = max([r for r in runs if r is not None], default=None)
            print('  session on %s: %s KiB' % (label, runs))
            goals.at_most('peak RSS, no tone, %s (MiB)' % label, mib(kib), kib / KIB_PER_MIB if kib else None, 4.5)
            if kib and small_kib:
                goals.report('peak RSS, %s beside the small text' % label, '%+d KiB' % (kib - small_kib))


def window(a, vyk, small, goals):
    section('the window on a private Xvfb, sound at its default')
    try:
        import x_session
    except ImportError as e:
        print('  skipped: %s' % e)
        return
    if x_session.missing_programs(screenshots=True):
        print('  skipped: %s not installed' % ', '.join(x_session.missing_programs(screenshots=True)))
        return
    with x_session.XServer('1024x768x24') as x:
        env = {k: v for k, v in x.env().items() if not k.startswith(('QX_', 'SDL_'))}
        env['QX_CONSOLE'] = 'window'
        proc = subprocess.Popen([vyk, small.name], cwd=str(small.parent), env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            wid = x_session.wait_until(lambda: drawn_window(x, proc), 60, 'the window')
            time.sleep(0.5)  # its first frames, the blink's timer
            kib = peak_rss(proc.pid)
            maps = Path('/proc/%d/maps' % proc.pid).read_text()
        finally:
            proc.kill()
            proc.wait()
            proc.stderr.close()
    gl = mapped_libraries(maps, GL_LIBRARIES)
    neighbours = mapped_libraries(maps, GL_NEIGHBOURS)
    print('  window %s: peak RSS %s, GL libraries mapped: %s; linked by SDL itself, no GL in them: %s'
          % (wid, mib(kib), ', '.join(gl) or 'none', ', '.join(neighbours) or 'none'))
    goals.at_most('peak RSS of the window (MiB)', mib(kib), kib / KIB_PER_MIB if kib else None, 24)
    goals.check('GL libraries in the window\'s memory map', ', '.join(gl) or 'none', str(len(gl)), '0', not gl)


def mapped_libraries(maps, pattern):
    return sorted({line.split()[-1].rsplit('/', 1)[-1] for line in maps.splitlines()
                   if len(line.split()) >= 6 and pattern.search(line.split()[-1])})


def drawn_window(x, proc):
    """The program's window once it shows anything but black."""
    if proc.poll() is not None:
        raise AssertionError('vyk ended: ' + proc.stderr.read().decode(errors='replace'))
    found = x.xdotool('search', '--onlyvisible', '--pid', str(proc.pid)).split()
    if not found:
        return None
    shot = subprocess.run(['import', '-window', found[0], '-depth', '8', 'rgb:-'], env=x.env(),
                          capture_output=True, timeout=60).stdout
    return found[0] if shot.strip(b'\0') else None


def peak_rss(pid):
    for line in Path('/proc/%d/status' % pid).read_text().splitlines():
        if line.startswith('VmHWM:'):
            return int(line.split()[1])
    return None


def libraries(build, goals):
    section('shared libraries (ldd)')
    for program in (str(build / 'qx-menu'), str(build / 'vyk'), shutil.which('less')):
        lines = subprocess.run(['ldd', program], capture_output=True, text=True).stdout.splitlines()
        sdl = [l.split()[0] for l in lines if 'SDL' in l]
        name = Path(program).name
        print('  %-8s %2d libraries; SDL: %s' % (name, len(lines), ', '.join(sdl) or 'none'))
        if name != 'less':
            goals.check('ldd %s: libraries, SDL named' % name, '%d, %s' % (len(lines), ', '.join(sdl) or 'no SDL'),
                        str(len(sdl)), 'no SDL', not sdl)


# -- search -------------------------------------------------------------------
def corpora(a):
    found = [Corpus('text', [], a.text_size, 'QQZX', 'XZJQ', COMMON_LETTERS),
             Corpus('letters', ['--letters'], a.letters_size, 'zanzibarquokkas', 'quokkazanzibars'),
             Corpus('tabs 2', ['--tabs', '2'], a.tabs_size, 'qz xq', 'xq zq'),
             Corpus('coloured', ['--sgr'], a.text_size, 'QQZX', 'XZJQ', COMMON_LETTERS)]
    for c in found:
        c.path = Path(a.dir) / ('qx-vs-peers-search-%s-%s.txt' % (c.label.replace(' ', ''), size_name(c.size)))
    return found


def vyk_search(a, vyk, corpus, command, needle, found):
    """VYK is vyk's path, or a list: the command line that runs it."""
    prompt = 'Find: ' if command == 'F' else r'Find\(case-sen\): '
    args = ['--ready', FIRST_SCREEN, '--setup', '%s %s' % (command, shell_word(needle)),
            '--setup-until', prompt + re.escape(needle), '--keys', 'Enter',
            '--until', FOUND_NUMBER if found else NOT_FOUND, '--'] + as_command(vyk) + [corpus.path.name]
    return tmux_time(args, str(corpus.path.parent), a.interval)


def as_command(vyk):
    return list(vyk) if isinstance(vyk, (list, tuple)) else [vyk]


def without_helpers(vyk):
    """vyk held to two of the processors it may use: the scan then starts
    no helper threads (it wants one beside it for each)."""
    return ['taskset', '-c', ','.join(str(c) for c in sorted(os.sched_getaffinity(0))[:2]), vyk]


def shell_word(text):
    return "'%s'" % text.replace("'", "'\\''")


def counted(argv, expected, env):
    """A peer's time in ms; a count other than EXPECTED is shown, as the
    needle is then not where the figure says (rg prints nothing for none)."""
    t0 = time.perf_counter()
    out = subprocess.run(argv, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True, env=env)
    ms = (time.perf_counter() - t0) * 1e3
    if (out.stdout.strip() or '0') != expected:
        print('    %s: status %d, printed %r' % (' '.join(argv[:-2]), out.returncode, out.stdout.strip()),
              file=sys.stderr)
    return ms


def searches(a, vyk, goals):
    c_locale = dict(os.environ, LC_ALL='C')
    have_rg = shutil.which('rg') is not None
    if not have_rg:
        print('\n(rg is not installed: the ripgrep package; bench/viewer/vs_peers.sh installs it)')
    vyk_ms = {}
    for corpus in corpora(a):
        mkcorpus(corpus.path, corpus.size, corpus.options, corpus.placed)
        warm(corpus.path)
        section('F and S on mkcorpus.py %s, %s; %d rounds, the page cache warm' % (
            ' '.join(corpus.options) or 'text', size_name(corpus.size), a.search_runs))
        for needle, found, how in corpus.needles():
            for command, flags in (('F', ['-i', '-F']), ('S', ['-F'])):
                vyk_ms[corpus.label, command, how] = one_search(a, vyk, corpus, command, flags, needle, found, how,
                                                                have_rg, c_locale, goals)
    coloured_beside_plain(vyk_ms, goals)


def coloured_beside_plain(vyk_ms, goals):
    """vyk's F and S on the coloured text over the same on the plain text:
    at least half as fast."""
    section('F and S on the coloured text beside the plain text')
    for how in sorted({key[2] for key in vyk_ms}):
        for command in ('F', 'S'):
            plain, coloured = vyk_ms.get(('text', command, how)), vyk_ms.get(('coloured', command, how))
            what = '%s coloured vs plain text, %s' % (command, how)
            print('  %s: %s / %s ms' % (what, fmt(coloured), fmt(plain)))
            goals.at_least(what, '%s / %s ms' % (fmt(coloured), fmt(plain)),
                           plain / coloured if plain and coloured else None, 0.5)


def one_search(a, vyk, corpus, command, flags, needle, found, how, have_rg, env, goals):
    """One search, its peers after it in each round; each ratio is the peer's
    time over vyk's (above 1: vyk is faster)."""
    path = str(corpus.path)
    count = '1' if found else '0'
    programs = [('vyk', lambda: vyk_search(a, vyk, corpus, command, needle, found)),
                ('grep', lambda: counted(['grep', '-c'] + flags + ['--', needle, path], count, env))]
    if a.without_helpers:
        programs.insert(1, ('vyk, no helpers', lambda: vyk_search(a, without_helpers(vyk), corpus, command, needle,
                                                                   found)))
    if have_rg:
        programs.append(('rg', lambda: counted(['rg', '-c'] + flags + ['--', needle, path], count, env)))
    programs.append(('dd', lambda: wall_ms(['dd', 'if=' + path, 'of=/dev/null', 'bs=1M'])[0]))
    times = alternate(a.search_runs, programs)
    v = median(times['vyk'])
    what = '%s %s, %s %r' % (corpus.label, size_name(corpus.size), how, needle)
    print('  %s %s: vyk %s ms (%s, %s)' % (command, what, fmt(v), spread(times['vyk']),
                                          '%.1f GB/s' % (corpus.size / v / 1e6) if v else '-'))
    peers = [('grep', 'grep -c %s' % ' '.join(flags), 1.0), ('rg', 'rg -c %s' % ' '.join(flags), 0.9),
             ('dd', 'dd bs=1M', 0.8)]
    for name, label, goal in peers:
        if name in times:
            p = median(times[name])
            goals.at_least('%s, %s vs %s' % (command, what, label), '%s / %s ms' % (fmt(v), fmt(p)),
                           p / v if p and v else None, goal)
    if a.without_helpers:
        alone = median(times['vyk, no helpers'])
        goals.report('%s, %s: no helpers / helpers' % (command, what),
                     '%s / %s ms = %s' % (fmt(alone), fmt(v), '%.2f' % (alone / v) if alone and v else '-'))
    return v


# -- regular expressions ----------------------------------------------------------
def vyk_pattern_search(a, vyk, corpus, expr):
    args = ['--ready', FIRST_SCREEN, '--setup', '/' + shell_word(expr), '--setup-until', re.escape('/' + expr),
            '--keys', 'Enter', '--until', NOT_FOUND, '--', vyk, corpus.path.name]
    return tmux_time(args, str(corpus.path.parent), a.interval)


def pattern_searches(a, vyk, goals):
    env = dict(os.environ, LC_ALL='C')
    have_rg = shutil.which('rg') is not None
    for corpus in corpora(a)[:3]:
        mkcorpus(corpus.path, corpus.size, corpus.options, corpus.placed)
        warm(corpus.path)
        section('/ with an expression on mkcorpus.py %s, %s; %d rounds, the page cache warm' % (
            ' '.join(corpus.options) or 'text', size_name(corpus.size), a.search_runs))
        absent = corpus.absent
        for kind, expr in (('a literal required', absent + '.*[0-9]'),
                           ('no literal', '(%s|%s)[0-9]' % (absent, absent[::-1]))):
            flags = ['-E'] + ([] if any(c.isupper() for c in expr) else ['-i'])
            path = str(corpus.path)
            programs = [('vyk', lambda: vyk_pattern_search(a, vyk, corpus, expr)),
                        ('grep', lambda: counted(['grep', '-c'] + flags + ['--', expr, path], '0', env))]
            if have_rg:
                programs.append(('rg', lambda: counted(['rg', '-c'] + flags[1:] + ['--', expr, path], '0', env)))
            times = alternate(a.search_runs, programs)
            v = median(times['vyk'])
            what = '/%s on %s %s (%s)' % (expr, corpus.label, size_name(corpus.size), kind)
            print('  %s: vyk %s ms (%s, %s)' % (what, fmt(v), spread(times['vyk']),
                                               '%.1f GB/s' % (corpus.size / v / 1e6) if v else '-'))
            for name in ('grep', 'rg'):
                if name in times:
                    p = median(times[name])
                    label = '%s -c %s' % (name, ' '.join(flags if name == 'grep' else flags[1:]))
                    if kind == 'a literal required' and name == 'grep':
                        goals.at_least('%s vs %s' % (what, label), '%s / %s ms' % (fmt(v), fmt(p)),
                                       p / v if p and v else None, 1.0)
                    else:
                        goals.report('%s vs %s' % (what, label), '%s / %s ms' % (fmt(v), fmt(p)))


# -- the line count -------------------------------------------------------------
def line_count(a, vyk, goals):
    size = a.huge_size
    section('the line number after End on a %s text beside wc -l, %d alternating runs each' % (
        size_name(size), a.search_runs))
    path = mkcorpus(Path(a.dir) / ('qx-vs-peers-count-%s.txt' % size_name(size)), size)
    try:
        warm(path)
        lines = int(subprocess.run(['wc', '-l', str(path)], capture_output=True, text=True).stdout.split()[0])
        with open(path, 'rb') as f:
            f.seek(-1, os.SEEK_END)
            records = lines + (f.read(1) != b'\n')
        # End puts the 22nd line from the end at the window's top.
        counted = r'Line: \(%5d\)' % (records - 21)
        args = ['--ready', FIRST_SCREEN, '--keys', 'End', '--until', counted, '--', vyk, path.name]
        times = alternate(a.search_runs, [
            ('vyk', lambda: tmux_time(args, str(path.parent), a.interval)),
            ('wc', lambda: wall_ms(['wc', '-l', str(path)])[0])])
        v, w = median(times['vyk']), median(times['wc'])
        print('  End to the line number: vyk %s ms (%s); wc -l %s ms (%s)' % (
            fmt(v), spread(times['vyk']), fmt(w), spread(times['wc'])))
        goals.at_most('line number after End on %s, vyk / wc -l' % size_name(size), '%s / %s ms' % (fmt(v), fmt(w)),
                      v / w if v and w else None, 1.2)
    finally:
        path.unlink()


# -- the run ------------------------------------------------------------------
SECTIONS = ('libraries', 'start-up', 'memory', 'window', 'search', 'regex', 'moves', 'pipe', 'count')


def settings(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('--build', required=True, help='the build directory holding vyk and qx-menu')
    p.add_argument('--dir', default=os.environ.get('TMPDIR') or '/tmp', help='where the corpora are written')
    p.add_argument('--quick', action="store_true", help='a smoke run: small corpora, few runs')
    p.add_argument('--text-size', type=parse_size)
    p.add_argument('--letters-size', type=parse_size)
    p.add_argument('--tabs-size', type=parse_size)
    p.add_argument('--small-size', type=parse_size, default=parse_size('1M'), help='the small text of the RSS')
    p.add_argument('--big-size', type=parse_size, help='the big text of the start-up and its pipe')
    p.add_argument('--huge-size', type=parse_size, help='the huge text of the RSS (made, then deleted)')
    p.add_argument('--launches', type=int, help='alternating launches of vyk and less')
    p.add_argument('--version-runs', type=int)
    p.add_argument('--search-runs', type=int, help='rounds of each search and its peers')
    p.add_argument('--rss-runs', type=int)
    p.add_argument('--interval', type=float, default=0, help="tmux_time.py's poll interval, ms (0: spins)")
    p.add_argument('--load', type=int, default=0, metavar='N',
                   help='N busy processes running beside the measures (a loaded machine)')
    p.add_argument('--without-helpers', action='store_true',
                   help="F and S also by vyk held to two processors, where the scan starts no helper threads")
    p.add_argument('--only', action='append', choices=SECTIONS, metavar='SECTION',
                   help='run only this section (repeatable): %s' % ', '.join(SECTIONS))
    a = p.parse_args(argv)
    a.only = set(a.only or SECTIONS)
    full = dict(big_size='100M', text_size='1G', letters_size='512M', tabs_size='512M', huge_size='5G',
                launches=21, version_runs=31, search_runs=5, rss_runs=5)
    quick = dict(big_size='16M', text_size='64M', letters_size='32M', tabs_size='32M', huge_size='256M',
                 launches=3, version_runs=5, search_runs=1, rss_runs=1)
    for key, value in (quick if a.quick else full).items():
        if getattr(a, key) is None:
            setattr(a, key, parse_size(value) if key.endswith('size') else value)
    return a


class Busy:
    """N processes that keep a processor each busy while the figures are
    taken, as other work on a shared machine would."""

    def __init__(self, n):
        self.n, self.procs = n, []

    def __enter__(self):
        self.procs = [subprocess.Popen(['sh', '-c', 'while :; do :; done'], stdin=subprocess.DEVNULL)
                      for _ in range(self.n)]
        if self.n:
            time.sleep(2)  # the load average starts to show them
        return self

    def __exit__(self, *exc):
        for p in self.procs:
            p.kill()
            p.wait()


def main(argv=None):
    a = settings(sys.argv[1:] if argv is None else argv)
    with Busy(a.load):
        run(a)


def run(a):
    build = Path(a.build).resolve()
    vyk = str(build / 'vyk')
    for name in list(os.environ):
        if name.startswith(('QX_', 'SDL_')) or name in ('LESS', 'LESSOPEN', 'LESSCLOSE'):
            del os.environ[name]
    missing = [p for p in ('tmux', 'less', 'grep', 'dd') if shutil.which(p) is None]
    if missing or not os.access(vyk, os.X_OK):
        sys.exit('vs_peers: missing: %s' % ', '.join(missing + ([vyk] if not os.access(vyk, os.X_OK) else [])))
    version = subprocess.run([vyk, '--version'], capture_output=True, text=True).stdout.split('\n')[0]
    print('%s (%s), %d CPUs, %s%s%s' % (version, build, os.cpu_count(), load(),
                                        ', %d busy processes beside' % a.load if a.load else '',
                                        ', --quick: not goal figures' if a.quick else ''))
    goals = Goals()
    small = mkcorpus(Path(a.dir) / ('qx-vs-peers-text-%s.txt' % size_name(a.small_size)), a.small_size)
    if 'libraries' in a.only:
        libraries(build, goals)
    if 'start-up' in a.only:
        start_up(a, vyk, small, goals)
    if 'memory' in a.only:
        memory(a, vyk, small, goals)
    if 'window' in a.only:
        window(a, vyk, small, goals)
    if 'search' in a.only:
        searches(a, vyk, goals)
    if 'regex' in a.only:
        pattern_searches(a, vyk, goals)
    if 'moves' in a.only:
        moves(a, vyk, corpora(a)[0].path)
    if 'pipe' in a.only:
        pipe_end(a, vyk, goals)
    if 'count' in a.only:
        line_count(a, vyk, goals)
    print('\n%s' % load())
    goals.table()


if __name__ == '__main__':
    main()
