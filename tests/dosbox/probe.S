# A DOS program for the tests: once a file GO stands on its current drive, it
# writes its command tail to CURRENT.TXT there and "on C" to C:\ONC.TXT, and
# ends with exit code 0 (2 when GO never came).
    .code16
    .text
    .globl _start
_start:
    movw $600, %di             # tries, 50 ms apart: half a minute
wait_go:
    movw $0x3D00, %ax          # open GO for reading
    movw $go, %dx
    int $0x21
    jnc go_found
    movb $0x86, %ah            # wait 50,000 microseconds
    xorw %cx, %cx
    movw $50000, %dx
    int $0x15
    decw %di
    jnz wait_go
    movw $0x4C02, %ax
    int $0x21
go_found:
    movw %ax, %bx
    movb $0x3E, %ah
    int $0x21

    movw $current, %dx         # the command tail, as DOS put it at 80h
    movw $0x81, %si
    movb 0x80, %cl
    xorb %ch, %ch
    call write_file
    movw $on_c, %dx
    movw $on_c_text, %si
    movw $4, %cx
    call write_file
    movw $0x4C00, %ax
    int $0x21

# Creates the file named at DX and writes CX bytes from SI into it.
write_file:
    pushw %cx
    movb $0x3C, %ah
    xorw %cx, %cx
    int $0x21
    popw %cx
    jc 1f
    movw %ax, %bx
    movw %si, %dx
    movb $0x40, %ah
    int $0x21
    movb $0x3E, %ah
    int $0x21
1:  ret

go:        .asciz "GO"
current:   .asciz "CURRENT.TXT"
on_c:      .asciz "C:\\ONC.TXT"
on_c_text: .ascii "on C"
