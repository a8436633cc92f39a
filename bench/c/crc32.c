/* crc32: reference for bench/crc32.s, the same bitwise CRC-32 over the same
   message, here in one 32-bit variable. */
#include <stdint.h>
#include <stdio.h>

enum { LEN = 4096, ROUNDS = 640 };

static unsigned char buf[LEN];
static volatile int Rounds = ROUNDS;

int main(void)
{
    uint16_t x = 1;
    for (int i = 0; i < LEN; i++) {
        x = (uint16_t)(x * 25173u + 13849u);
        buf[i] = (unsigned char)(x >> 8);
    }
    uint32_t crc = 0xFFFFFFFFu;
    int rounds = Rounds;
    for (int r = 0; r < rounds; r++)
        for (int i = 0; i < LEN; i++) {
            crc ^= buf[i];
            for (int b = 0; b < 8; b++)
                crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
        }
    printf("%08X\n", (unsigned)~crc);
    return 0;
}
