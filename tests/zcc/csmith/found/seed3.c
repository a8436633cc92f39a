/*
 * This is a RANDOMLY GENERATED PROGRAM.
 *
 * Generator: csmith 2.3.0
 * Git version: 30dccd7
 * Options:   --seed 3 -o k3.c --no-float --no-bitfields --max-funcs 4 --max-array-dim 2 --max-array-len-per-dim 5 --max-struct-fields 5 --max-block-depth 3
 * Seed:      3
 */

#include "csmith.h"


static long __undefined;

/* --- Struct/Union Declarations --- */
union U0 {
   volatile int16_t  f0;
};

union U2 {
   int8_t * volatile  f0;
   int32_t  f1;
};

/* --- GLOBAL VARIABLES --- */
static uint8_t g_6[3] = {0x14L,0x14L,0x14L};
static int8_t g_17 = 0x1FL;
static volatile union U0 g_29[3][1] = {{{0xD2E8L}},{{0xD2E8L}},{{0xD2E8L}}};
static uint16_t g_39 = 65528UL;
static volatile union U2 g_50 = {0};/* VOLATILE GLOBAL g_50 */
static int64_t g_59 = 0x993911E745C5BB08LL;
static uint32_t g_66 = 4294967292UL;
static uint8_t g_76 = 0x72L;
static uint32_t g_128 = 0x5E4DDAE4L;
static int32_t g_134[4] = {(-1L),(-1L),(-1L),(-1L)};
static int32_t *g_133 = &g_134[2];
static int8_t g_136 = 1L;
static volatile union U2 *g_146 = &g_50;
static volatile union U2 ** const  volatile g_145 = &g_146;/* VOLATILE GLOBAL g_145 */
static union U2 g_156 = {0};/* VOLATILE GLOBAL g_156 */
static union U2 *g_155 = &g_156;
static volatile union U2 g_180 = {0};/* VOLATILE GLOBAL g_180 */
static uint64_t g_209 = 0xE0B3DFB725B5AC07LL;
static int16_t g_213 = 0L;
static volatile union U0 g_223 = {0x78C7L};/* VOLATILE GLOBAL g_223 */
static int16_t g_224[5][5] = {{0x5F41L,0x5F41L,0xBC43L,0x5F41L,0x5F41L},{0xE801L,0x5F41L,0xE801L,0xE801L,0x5F41L},{0x5F41L,0xE801L,0xE801L,0x5F41L,0xE801L},{0x5F41L,0x5F41L,0xBC43L,0x5F41L,0x5F41L},{0xE801L,0x5F41L,0xE801L,0xE801L,0x5F41L}};
static int8_t *g_246 = &g_17;
static int8_t **g_245 = &g_246;
static const uint64_t *g_260 = (void*)0;
static int32_t g_270 = (-9L);
static int32_t ** volatile g_271 = &g_133;/* VOLATILE GLOBAL g_271 */
static union U2 g_272 = {0};/* VOLATILE GLOBAL g_272 */


/* --- FORWARD DECLARATIONS --- */
static union U2  func_1(void);
static int8_t ** func_2(uint16_t  p_3, int16_t  p_4);
static union U2  func_9(int8_t  p_10, int8_t ** p_11, uint64_t  p_12, int16_t  p_13);
static int16_t  func_24(int8_t * p_25, uint32_t  p_26, int32_t  p_27, uint32_t  p_28);


/* --- FUNCTIONS --- */
/* ------------------------------------------ */
/* 
 * reads : g_6 g_29 g_39 g_29.f0 g_50 g_59 g_17 g_76 g_128 g_66 g_145 g_133 g_134 g_146 g_155 g_136 g_180 g_209 g_156 g_223 g_224 g_245 g_270 g_271 g_272
 * writes: g_6 g_39 g_17 g_59 g_66 g_76 g_128 g_133 g_146 g_155 g_134 g_136 g_50.f1 g_209 g_213 g_260 g_270
 */
static union U2  func_1(void)
{ /* block id: 0 */
    uint8_t *l_5 = &g_6[1];
    int32_t l_14[2][2] = {{0x6EE4E912L,0x6EE4E912L},{0x6EE4E912L,0x6EE4E912L}};
    int8_t *l_16 = &g_17;
    int8_t **l_15 = &l_16;
    uint16_t *l_38 = &g_39;
    uint64_t l_216 = 18446744073709551610UL;
    int8_t ***l_247 = &l_15;
    int32_t *l_254 = &g_134[3];
    uint8_t **l_255 = &l_5;
    int64_t *l_256 = (void*)0;
    int64_t *l_257 = &g_59;
    const uint64_t *l_259 = (void*)0;
    const uint64_t **l_258[5] = {&l_259,&l_259,&l_259,&l_259,&l_259};
    int32_t *l_261 = (void*)0;
    int32_t *l_262 = &g_156.f1;
    int32_t *l_263 = (void*)0;
    int32_t *l_264 = (void*)0;
    int32_t *l_265 = &g_156.f1;
    int32_t *l_266 = &g_156.f1;
    int32_t *l_267 = &g_156.f1;
    int32_t *l_268 = &g_156.f1;
    int32_t *l_269[2];
    int i, j;
    for (i = 0; i < 2; i++)
        l_269[i] = &g_156.f1;
    (*l_247) = func_2(((((*l_5)++) , ((((func_9(l_14[0][0], l_15, ((l_14[0][0] == (safe_rshift_func_uint8_t_u_u(((safe_div_func_int8_t_s_s((safe_add_func_int32_t_s_s((-1L), (0xAB1DL >= func_24(&g_17, (g_29[0][0] , (safe_div_func_uint32_t_u_u((safe_div_func_uint32_t_u_u((safe_sub_func_int32_t_s_s((l_14[1][0] ^ ((++(*l_38)) || (0x77L <= g_6[1]))), l_14[0][0])), 1L)), g_29[0][0].f0))), g_6[1], l_14[0][1])))), l_14[0][0])) & g_6[1]), l_216))) | g_6[1]), l_14[0][0]) , g_223) , l_14[1][1]) || g_136) | 2UL)) , 0x741CL), g_224[2][2]);
    g_270 &= ((safe_rshift_func_uint16_t_u_u(((g_59 && (((g_260 = ((l_14[0][0] & (((*l_257) = (((l_14[0][0] , (safe_div_func_uint64_t_u_u((((l_216 > l_14[0][0]) <= (safe_lshift_func_uint16_t_u_u((l_14[0][0] | ((((*l_254) = g_6[1]) == l_216) && ((((*l_255) = &g_76) != (void*)0) , 0x696AL))), g_6[1]))) || g_29[0][0].f0), 0x3EEF275FD976915BLL))) , &g_66) != l_254)) ^ l_14[0][0])) , &l_216)) != (void*)0) , (*l_254))) != 5UL), 6)) | g_224[1][2]);
    (*g_271) = &g_134[2];
    return g_272;
}


/* ------------------------------------------ */
/* 
 * reads : g_39 g_59 g_245
 * writes: g_133 g_6 g_134
 */
static int8_t ** func_2(uint16_t  p_3, int16_t  p_4)
{ /* block id: 59 */
    int32_t **l_225[5];
    int8_t * const l_228 = &g_136;
    uint8_t l_233[2];
    uint8_t *l_234[2][2] = {{&g_76,&g_76},{&g_76,&g_76}};
    int8_t *l_244 = &g_136;
    int8_t **l_243[2];
    int i, j;
    for (i = 0; i < 5; i++)
        l_225[i] = &g_133;
    for (i = 0; i < 2; i++)
        l_233[i] = 0xC5L;
    for (i = 0; i < 2; i++)
        l_243[i] = &l_244;
    g_133 = (void*)0;
    g_134[1] = (safe_sub_func_int16_t_s_s(((&p_3 == &p_3) < (l_228 != ((safe_div_func_int16_t_s_s(((((safe_mod_func_uint32_t_u_u((((g_6[1] = l_233[0]) , ((0x05L ^ (safe_div_func_int16_t_s_s((0x205B7ECD13544522LL || (safe_add_func_uint64_t_u_u(p_4, ((1UL & (safe_rshift_func_int8_t_s_s((safe_rshift_func_int8_t_s_u(p_3, 1)), p_4))) > 4UL)))), 0x0EE9L))) <= p_4)) | 6L), p_3)) || 65535UL) <= p_3) > 0L), g_39)) , l_234[0][0]))), g_59));
    return g_245;
}


/* ------------------------------------------ */
/* 
 * reads : g_134 g_155 g_156
 * writes: g_134
 */
static union U2  func_9(int8_t  p_10, int8_t ** p_11, uint64_t  p_12, int16_t  p_13)
{ /* block id: 55 */
    int32_t *l_217 = &g_156.f1;
    int32_t *l_218 = (void*)0;
    int32_t *l_219[4][3] = {{&g_134[0],&g_134[0],&g_134[0]},{&g_134[2],&g_134[3],&g_134[2]},{&g_134[0],&g_134[0],&g_134[0]},{&g_134[2],&g_134[3],&g_134[2]}};
    uint32_t l_220[4];
    int i, j;
    for (i = 0; i < 4; i++)
        l_220[i] = 0x1FDA6A71L;
    --l_220[0];
    g_134[3] ^= 0xD0CA2F3FL;
    return (*g_155);
}


/* ------------------------------------------ */
/* 
 * reads : g_39 g_50 g_59 g_6 g_17 g_76 g_29.f0 g_128 g_66 g_145 g_133 g_134 g_146 g_155 g_136 g_180 g_29 g_209
 * writes: g_39 g_17 g_59 g_66 g_76 g_128 g_133 g_146 g_155 g_134 g_136 g_50.f1 g_209 g_213
 */
static int16_t  func_24(int8_t * p_25, uint32_t  p_26, int32_t  p_27, uint32_t  p_28)
{ /* block id: 3 */
    uint8_t l_68 = 7UL;
    uint8_t l_79 = 252UL;
    int32_t l_88 = (-7L);
    int32_t l_89 = 0x4BBA6C15L;
    int32_t *l_95[4][2];
    int64_t l_129[3];
    int32_t l_172 = (-3L);
    int8_t l_211 = (-1L);
    uint16_t l_215[5] = {65529UL,65529UL,65529UL,65529UL,65529UL};
    int i, j;
    for (i = 0; i < 4; i++)
    {
        for (j = 0; j < 2; j++)
            l_95[i][j] = &l_88;
    }
    for (i = 0; i < 3; i++)
        l_129[i] = 1L;
    for (g_39 = 0; (g_39 >= 49); ++g_39)
    { /* block id: 6 */
        int8_t l_67 = 0x11L;
        int32_t l_73 = 0x88B536E2L;
        int32_t l_131[2];
        uint16_t l_138[1];
        int8_t *l_143 = &g_136;
        int8_t **l_142 = &l_143;
        uint32_t l_173 = 0x96017932L;
        union U2 * const *l_214 = &g_155;
        int i;
        for (i = 0; i < 2; i++)
            l_131[i] = 0xE3EEF21DL;
        for (i = 0; i < 1; i++)
            l_138[i] = 65535UL;
        for (g_17 = 0; (g_17 == (-30)); --g_17)
        { /* block id: 9 */
            int64_t *l_57 = (void*)0;
            int64_t *l_58 = &g_59;
            int32_t l_63[4];
            uint32_t *l_64 = (void*)0;
            uint32_t *l_65 = &g_66;
            int8_t *l_70 = &l_67;
            int8_t **l_69 = &l_70;
            uint32_t l_130 = 18446744073709551615UL;
            int64_t **l_144 = &l_57;
            uint64_t *l_208 = &g_209;
            uint16_t *l_210 = &l_138[0];
            int16_t *l_212 = &g_213;
            int i;
            for (i = 0; i < 4; i++)
                l_63[i] = 1L;
            if ((safe_div_func_int64_t_s_s(0xE6B99BF0BB9A67B9LL, ((p_27 | ((g_50 , (void*)0) == ((*l_69) = (((l_68 = (safe_sub_func_uint32_t_u_u((safe_mul_func_uint8_t_u_u(p_27, ((((((((safe_mod_func_uint64_t_u_u(((((*l_58) &= 0x1329794902820A3DLL) != (!(-3L))) ^ (g_6[1] , ((*l_65) = ((safe_div_func_uint16_t_u_u(l_63[0], g_17)) ^ (-1L))))), g_6[1])) <= l_63[0]) , (void*)0) == (void*)0) == g_17) & p_26) < l_67) & 1L))), 6L))) | 1L) , &g_17)))) , l_67))))
            { /* block id: 14 */
                int32_t *l_71 = &l_63[0];
                int32_t *l_72 = &l_63[3];
                int32_t *l_74 = (void*)0;
                int32_t *l_75 = &l_63[0];
                g_76--;
                --l_79;
            }
            else
            { /* block id: 17 */
                int32_t *l_82 = &l_73;
                int32_t *l_83 = &l_63[3];
                int32_t *l_84 = &l_73;
                int32_t *l_85 = &l_73;
                int32_t *l_86 = (void*)0;
                int32_t *l_87[4] = {&l_73,&l_73,&l_73,&l_73};
                uint32_t l_90 = 0x4C7C59AEL;
                int i;
                --l_90;
                if (p_26)
                    continue;
            }
            for (p_28 = 19; (p_28 <= 60); p_28 = safe_add_func_uint32_t_u_u(p_28, 1))
            { /* block id: 23 */
                const uint16_t l_127 = 3UL;
                int32_t **l_132 = (void*)0;
                int32_t l_135 = 0xB2EF126EL;
                int32_t l_137[4];
                int i;
                for (i = 0; i < 4; i++)
                    l_137[i] = (-6L);
                l_95[2][0] = &p_27;
                l_131[0] &= ((safe_add_func_int8_t_s_s((safe_lshift_func_uint16_t_u_u((((safe_sub_func_uint16_t_u_u(((~1UL) || ((((((safe_rshift_func_int16_t_s_s((safe_add_func_uint64_t_u_u(l_67, (((p_26 ^ p_27) >= 0x9EL) && l_67))), 13)) < (safe_mod_func_int64_t_s_s(((*p_25) || (((safe_sub_func_int32_t_s_s(l_63[0], (safe_mod_func_int64_t_s_s((safe_rshift_func_uint16_t_u_s(((safe_sub_func_int32_t_s_s((g_128 ^= ((safe_add_func_uint32_t_u_u(((l_73 = (safe_div_func_uint8_t_u_u(((safe_mul_func_uint8_t_u_u((safe_lshift_func_int16_t_s_s((safe_mul_func_uint16_t_u_u(l_127, p_26)), g_6[1])), (-4L))) || 65535UL), g_39))) <= 246UL), g_29[0][0].f0)) , g_39)), p_28)) | l_63[1]), g_39)), g_66)))) < l_67) , (*p_25))), 0xEFCF3BB3A51F8956LL))) > 65535UL) > l_129[0]) >= l_130) & 0x9CL)), p_27)) , 0x1F8D07FBL) & 1UL), 3)), 1UL)) | p_26);
                g_133 = &p_27;
                ++l_138[0];
            }
            if (((l_131[0] >= (+((void*)0 == l_142))) || (((*l_144) = &g_59) != &l_129[2])))
            { /* block id: 32 */
                union U2 **l_157 = &g_155;
                uint16_t *l_158 = (void*)0;
                uint16_t *l_159 = &l_138[0];
                int32_t l_166 = (-1L);
                int64_t ***l_167 = &l_144;
                uint64_t l_168 = 18446744073709551613UL;
                (*g_145) = &g_50;
                (*l_167) = (((((*g_133) >= ((safe_mod_func_uint32_t_u_u((((safe_div_func_uint64_t_u_u(p_26, (safe_add_func_uint32_t_u_u((safe_rshift_func_uint16_t_u_u(((*l_159) = ((*g_145) == ((*l_157) = g_155))), (((safe_sub_func_int16_t_s_s((~(p_25 != &g_17)), ((safe_div_func_uint32_t_u_u(((*l_65) = ((&g_136 != ((*l_69) = ((~(g_76 , (0xFE5DL || l_166))) , (void*)0))) , p_28)), (*g_133))) >= p_26))) <= 0xBC2CL) >= l_130))), (*g_133))))) , (void*)0) == (void*)0), (*g_133))) | p_27)) && p_26) ^ p_26) , (void*)0);
                --l_168;
                if (l_130)
                    break;
            }
            else
            { /* block id: 41 */
                uint8_t *l_171[2];
                int32_t l_181 = 0xF8AE0A26L;
                int i;
                for (i = 0; i < 2; i++)
                    l_171[i] = &g_76;
                g_50.f1 = ((((*g_133) = ((l_172 = 0x3FL) && l_173)) != ((safe_mod_func_int32_t_s_s((((((-3L) & p_28) | (0x52L ^ ((**l_142) &= (*p_25)))) ^ ((safe_rshift_func_int16_t_s_s(((safe_add_func_uint8_t_u_u(0xE2L, (g_180 , l_63[0]))) , g_76), p_28)) <= 0x07333B9D5F1929AELL)) , p_26), l_181)) | g_6[1])) >= l_63[0]);
                return g_66;
            }
            l_63[0] |= (safe_lshift_func_uint8_t_u_u((safe_add_func_int16_t_s_s(((((((((safe_add_func_uint8_t_u_u((g_29[0][0] , (g_6[1] , 0x7DL)), (~(((((((safe_div_func_int64_t_s_s(((safe_mod_func_uint32_t_u_u(1UL, ((7UL < ((*l_212) = (safe_lshift_func_int16_t_s_u((safe_mul_func_uint16_t_u_u(((safe_mod_func_int16_t_s_s((~g_59), ((*l_210) = (safe_add_func_int64_t_s_s((!0x4F6BAD65L), ((((*l_208) &= ((safe_mod_func_uint64_t_u_u((safe_lshift_func_int16_t_s_s((((+g_17) >= 249UL) , l_131[1]), 8)), g_59)) && p_26)) <= (-10L)) != p_28)))))) & l_211), 1L)), g_59)))) || l_130))) || g_6[1]), 0x27C6EF0018B1378FLL)) <= 0x53CEA57AL) < p_27) , l_214) != (void*)0) , 5UL) | (*g_133))))) , g_209) <= p_26) , p_28) >= p_27) , (*g_133)) & l_67) == g_39), g_6[1])), p_26));
        }
    }
    return l_215[1];
}




/* ---------------------------------------- */
int main (int argc, char* argv[])
{
    int i, j;
    int print_hash_value = 0;
    if (argc == 2 && strcmp(argv[1], "1") == 0) print_hash_value = 1;
    platform_main_begin();
    crc32_gentab();
    func_1();
    for (i = 0; i < 3; i++)
    {
        transparent_crc(g_6[i], "g_6[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_17, "g_17", print_hash_value);
    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 1; j++)
        {
            transparent_crc(g_29[i][j].f0, "g_29[i][j].f0", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_39, "g_39", print_hash_value);
    transparent_crc(g_59, "g_59", print_hash_value);
    transparent_crc(g_66, "g_66", print_hash_value);
    transparent_crc(g_76, "g_76", print_hash_value);
    transparent_crc(g_128, "g_128", print_hash_value);
    for (i = 0; i < 4; i++)
    {
        transparent_crc(g_134[i], "g_134[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_136, "g_136", print_hash_value);
    transparent_crc(g_209, "g_209", print_hash_value);
    transparent_crc(g_213, "g_213", print_hash_value);
    transparent_crc(g_223.f0, "g_223.f0", print_hash_value);
    for (i = 0; i < 5; i++)
    {
        for (j = 0; j < 5; j++)
        {
            transparent_crc(g_224[i][j], "g_224[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_270, "g_270", print_hash_value);
    platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
    return 0;
}

/************************ statistics *************************
XXX max struct depth: 0
breakdown:
   depth: 0, occurrence: 46
XXX total union variables: 5

XXX max expression depth: 39
breakdown:
   depth: 1, occurrence: 38
   depth: 2, occurrence: 3
   depth: 6, occurrence: 1
   depth: 19, occurrence: 1
   depth: 23, occurrence: 1
   depth: 27, occurrence: 2
   depth: 28, occurrence: 1
   depth: 33, occurrence: 1
   depth: 37, occurrence: 1
   depth: 39, occurrence: 1

XXX total number of pointers: 75

XXX times a variable address is taken: 74
XXX times a pointer is dereferenced on RHS: 12
breakdown:
   depth: 1, occurrence: 12
XXX times a pointer is dereferenced on LHS: 22
breakdown:
   depth: 1, occurrence: 21
   depth: 2, occurrence: 1
XXX times a pointer is compared with null: 1
XXX times a pointer is compared with address of another variable: 1
XXX times a pointer is compared with another pointer: 1
XXX times a pointer is qualified to be dereferenced: 409

XXX max dereference level: 2
breakdown:
   level: 0, occurrence: 0
   level: 1, occurrence: 57
   level: 2, occurrence: 3
XXX number of pointers point to pointers: 18
XXX number of pointers point to scalars: 55
XXX number of pointers point to structs: 0
XXX percent of pointers has null in alias set: 29.3
XXX average alias set size: 1.17

XXX times a non-volatile is read: 149
XXX times a non-volatile is write: 66
XXX times a volatile is read: 9
XXX    times read thru a pointer: 0
XXX times a volatile is write: 3
XXX    times written thru a pointer: 0
XXX times a volatile is available for access: 44
XXX percentage of non-volatile access: 94.7

XXX forward jumps: 0
XXX backward jumps: 0

XXX stmts: 31
XXX max block depth: 3
breakdown:
   depth: 0, occurrence: 12
   depth: 1, occurrence: 1
   depth: 2, occurrence: 4
   depth: 3, occurrence: 14

XXX percentage a fresh-made variable is used: 18.1
XXX percentage an existing variable is used: 81.9
********************* end of statistics **********************/


/* found by tests/zcc/csmith.py: zcc refused it at -O2 ("unsupported
   constant expression": an address comparison inside a constant), mended in
   const_ref. */
