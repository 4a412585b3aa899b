# A DOS program for the tests: copies CURRENT.TXT of its current drive (at
# most 128 bytes) to C:\SEEN.TXT, so a test sees what an earlier run left on
# that drive; exit code 1 when there is none.
    .code16
    .text
    .globl _start
_start:
    movw $0x3D00, %ax          # open CURRENT.TXT for reading
    movw $current, %dx
    int $0x21
    jc missing
    movw %ax, %bx
    movb $0x3F, %ah            # read it
    movw $128, %cx
    movw $buffer, %dx
    int $0x21
    movw %ax, %si
    movb $0x3E, %ah
    int $0x21
    movb $0x3C, %ah            # create C:\SEEN.TXT
    xorw %cx, %cx
    movw $seen, %dx
    int $0x21
    jc missing
    movw %ax, %bx
    movb $0x40, %ah            # write what was read
    movw %si, %cx
    movw $buffer, %dx
    int $0x21
    movb $0x3E, %ah
    int $0x21
    movw $0x4C00, %ax
    int $0x21
missing:
    movw $0x4C01, %ax
    int $0x21

current: .asciz "CURRENT.TXT"
seen:    .asciz "C:\\SEEN.TXT"
buffer:  .space 128
