"""vyk's lines as Linux writes them: a line of any length is one line, shifted to its end or wrapped into rows
paged through, forwards and back, in flat memory."""

import test_pager as tp
import terminal_session as ts

# A first line of 5,000 characters, its last ten digits, then 100 numbered lines.
LONG_FIRST_LINE = ('(printf "h%.0s" $(seq 4990); echo 0123456789; seq 100) > long.txt; '
                   'seq 101 > short.txt; ')

# A sparse file of 1 GiB, one line of NULs (blanks in the pager), with marks where the wrapped rows of the second
# and third pages start and at the very end.
ONE_LINE_GIB = ('truncate -s 1G big.txt; mark() { printf "$1" | dd of=big.txt bs=1 seek=$2 conv=notrunc status=none; }; '
                'mark START 0; mark PAGE2 1840; mark PAGE3 3680; mark FINISH $((1024*1024*1024 - 6)); ')


class PagerLinesTest(ts.TestCase):
    def test_a_long_first_line_is_one_line_shifted_to_its_end_in_flat_memory(self):
        peaks = {}
        with self.session('vyk', args=['short.txt'], shell=True, prelude=LONG_FIRST_LINE) as s:
            s.wait_until(lambda: tp.number(s) == 'Line: (    1)', what='the viewer')
            peaks['short'] = tp.peak_rss_kib(s)
            s.press('q')
        with self.session('vyk', args=['long.txt'], shell=True, prelude=LONG_FIRST_LINE) as s:
            s.wait_until(lambda: tp.number(s) == 'Line: (    1)', what='the viewer')
            self.assertEqual([s.row(2), s.row(3)], ['h' * 80, '1'])
            s.press('PgDn')
            s.wait_until(lambda: tp.number(s) == 'Line: (   24)', what='the next page')
            self.assertEqual(s.row(2), '23')
            s.press('Home', 'C-End')
            s.wait_until(lambda: s.row(2) == 'h' * 70 + '0123456789', what="the line's end")
            self.assertEqual(s.row(3), '')
            s.press('C-Home')
            s.wait_until(lambda: s.row(3) == '1', what="the lines' start")
            s.press('C-Right')
            s.wait_until(lambda: s.row(3) == '', what='the shift by half a screen')
            s.press('End')
            s.wait_until(lambda: s.row(23) == '100', what='the end')
            peaks['long'] = tp.peak_rss_kib(s)
            s.press('q')
        if not tp.sanitized():
            self.assertLessEqual(peaks['long'], peaks['short'] + 512, peaks)

    def test_a_line_of_a_gib_wrapped_pages_forwards_and_back_in_flat_memory(self):
        with self.session('vyk', args=['--encoding=cp437', 'short.txt'], shell=True,
                          prelude=LONG_FIRST_LINE) as s:
            s.wait_until(lambda: tp.number(s) == 'Line: (    1)', what='the viewer')
            small = tp.peak_rss_kib(s)
            s.press('q')
        with self.session('vyk', args=['--encoding=cp437', 'big.txt'], shell=True, prelude=ONE_LINE_GIB) as s:
            s.wait_until(lambda: s.row(2) == 'START', timeout=30, what='the viewer')
            s.press('w')
            # Wrapped, the top row is still of the first line, numbered again.
            s.wait_until(lambda: tp.number(s) == 'Line: (    1)', timeout=30, what='wrapping on')
            self.assertEqual(s.row(2), 'START')
            s.press('PgDn')
            s.wait_until(lambda: s.row(2) == 'PAGE2', what='the second page of rows')
            s.press('PgDn')
            s.wait_until(lambda: s.row(2) == 'PAGE3', what='the third page')
            s.press('PgUp')
            s.wait_until(lambda: s.row(2) == 'PAGE2', what='a page back')
            s.press('End')
            s.wait_until(lambda: any(s.row(y).endswith('FINISH') for y in range(2, 25)), timeout=30,
                         what="the line's last row")
            s.press('PgUp')
            s.wait_until(lambda: not any(s.row(y).endswith('FINISH') for y in range(2, 25)), what='a page before')
            s.press('PgDn')
            s.wait_until(lambda: any(s.row(y).endswith('FINISH') for y in range(2, 25)), what='the last page again')
            s.press('Home')
            s.wait_until(lambda: s.row(2) == 'START', what='the start again')
            big = tp.peak_rss_kib(s)
            s.press('q')
        # Paging a wrapped line back reads two 64 KiB stretches into the scan
        # buffer, whose pages then count, and runs of one size differ by up to
        # 150 KiB: flat is within 1 MiB, where growing with the line would be
        # hundreds of them.
        if not tp.sanitized():
            self.assertLessEqual(big, small + 1024, {'1 GiB line': big, 'short lines': small})


if __name__ == '__main__':
    ts.main()
