#!/usr/bin/env python3
"""Independent evaluation of the random generator, the noise tables and the fractal sums, used for the
expected values in random_generator_test.cpp and frac_noise_test.cpp.

Run: python3 tests/generate/reference_values.py
Python floats are IEEE doubles and its ** calls the C library's pow, so the printed values follow the
same operations in the same order as the formulas.
"""
import math
import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


class Ranmar:
    def __init__(self, seed):
        s = seed - (1 << 32) if seed >= (1 << 31) else seed
        self.init(abs(s) % 31329, (seed >> 16) % 30082)

    def init(self, ij, kl):
        i = ij // 177 + 2
        j = ij % 177 + 2
        k = (kl // 169) % 178 + 1
        l = kl % 169
        self.u = [0.0] * 98
        for n in range(1, 98):
            s, t = 0.0, 0.5
            for _ in range(24):
                m = ((i * j % 179) * k) % 179
                i, j, k = j, k, m
                l = (53 * l + 1) % 169
                if (l * m) % 64 >= 32:
                    s += t
                t *= 0.5
            self.u[n] = s
        self.c = 362436.0 / 16777216.0
        self.cd = 7654321.0 / 16777216.0
        self.cm = 16777213.0 / 16777216.0
        self.i97, self.j97 = 97, 33

    def uniform(self):
        u = self.u[self.i97] - self.u[self.j97]
        if u < 0:
            u += 1.0
        self.u[self.i97] = u
        self.i97 -= 1
        if self.i97 == 0:
            self.i97 = 97
        self.j97 -= 1
        if self.j97 == 0:
            self.j97 = 97
        self.c -= self.cd
        if self.c < 0:
            self.c += self.cm
        u -= self.c
        if u < 0:
            u += 1.0
        return f32(u)


B, BM = 4096, 4095


def randomize(g):
    def r():
        return int(f32(g.uniform() * 32767.0))
    p = [0] * (2 * B + 2)
    gr = [[0.0, 0.0, 0.0] for _ in range(2 * B + 2)]
    for i in range(B):
        p[i] = i
        while True:
            v = [((r() % (B + B)) - B) / B for _ in range(3)]
            s = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
            if s != 0.0:
                break
        gr[i] = [v[0] / s, v[1] / s, v[2] / s]
    for j in range(B - 1, 0, -1):
        k = r() % B
        p[j], p[k] = p[k], p[j]
    for j in range(B + 2):
        p[B + j] = p[j]
        gr[B + j] = list(gr[j])
    return p, gr


def noise3(tab, x, y, z):
    p, g = tab

    def setup(v):
        t = v + 65536.0
        it = int(t)
        b0 = it & BM
        r0 = t - it
        return b0, (b0 + 1) & BM, r0, r0 - 1.0
    bx0, bx1, rx0, rx1 = setup(x)
    by0, by1, ry0, ry1 = setup(y)
    bz0, bz1, rz0, rz1 = setup(z)
    i, j = p[bx0], p[bx1]
    b00, b10, b01, b11 = p[i + by0], p[j + by0], p[i + by1], p[j + by1]

    def sc(t):
        return t * t * (3. - 2. * t)

    def lerp(t, a, b):
        return a + t * (b - a)

    def at3(q, rx, ry, rz):
        return rx * q[0] + ry * q[1] + rz * q[2]
    t, sy, sz = sc(rx0), sc(ry0), sc(rz0)
    a = lerp(t, at3(g[b00 + bz0], rx0, ry0, rz0), at3(g[b10 + bz0], rx1, ry0, rz0))
    b = lerp(t, at3(g[b01 + bz0], rx0, ry1, rz0), at3(g[b11 + bz0], rx1, ry1, rz0))
    c = lerp(sy, a, b)
    a = lerp(t, at3(g[b00 + bz1], rx0, ry0, rz1), at3(g[b10 + bz1], rx1, ry0, rz1))
    b = lerp(t, at3(g[b01 + bz1], rx0, ry1, rz1), at3(g[b11 + bz1], rx1, ry1, rz1))
    d = lerp(sy, a, b)
    return lerp(sz, c, d)


def tables_for(seed):
    g = Ranmar(seed)
    randomize(g)
    g = Ranmar(seed)
    return randomize(g)


def weights(H, L, count=32):
    w, f = [], 1.0
    for _ in range(count):
        w.append(f ** -H)
        f *= L
    return w


def fbm(tab, x, y, z, H, L, O):
    v = noise3(tab, x, y, z)
    rem, f = O - 1, 1.0
    while rem > 0:
        x *= L; y *= L; z *= L; f *= L
        w = f ** -H
        if rem < 1:
            w *= rem
        v += w * noise3(tab, x, y, z)
        rem -= 1
    return v


def ridged(tab, x, y, z, H, L, O, offset, gain):
    w = weights(H, L)
    s = offset - abs(noise3(tab, x, y, z))
    s = s * s
    v = s
    i = 1
    while i < O:
        x *= L; y *= L; z *= L
        wt = min(max(s * gain, 0.0), 1.0)
        s = offset - abs(noise3(tab, x, y, z))
        s = s * s
        s = s * wt
        v += s * w[i]
        i += 1
    return v


def hetero(tab, x, y, z, H, L, O, offset):
    w = weights(H, L)
    v = noise3(tab, x, y, z) + offset
    x *= L; y *= L; z *= L
    i = 1
    while i < O:
        v += (noise3(tab, x, y, z) + offset) * w[i] * v
        x *= L; y *= L; z *= L
        i += 1
    r = O - int(O)
    if r != 0:
        v = v * (1 + (noise3(tab, x, y, z) + offset) * w[i] * r)
    return v


PERLIN = [151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142,
          8, 99, 37, 240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117,
          35, 11, 32, 57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71,
          134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41,
          55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89,
          18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64, 52, 217, 226,
          250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17, 182,
          189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43,
          172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97,
          228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239,
          107, 49, 192, 214, 31, 181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254,
          138, 236, 205, 93, 222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180] * 2


def improved_noise(x, y, z):
    p = PERLIN
    X, Y, Z = int(math.floor(x)) & 255, int(math.floor(y)) & 255, int(math.floor(z)) & 255
    x -= math.floor(x); y -= math.floor(y); z -= math.floor(z)

    def fade(t):
        return t * t * t * (t * (t * 6 - 15) + 10)

    def lerp(t, a, b):
        return a + t * (b - a)

    def grad(h, x, y, z):
        h &= 15
        u = x if h < 8 else y
        v = y if h < 4 else (x if h in (12, 14) else z)
        return (u if h & 1 == 0 else -u) + (v if h & 2 == 0 else -v)
    u, v, w = fade(x), fade(y), fade(z)
    A = p[X] + Y; AA = p[A] + Z; AB = p[A + 1] + Z
    B = p[X + 1] + Y; BA = p[B] + Z; BB = p[B + 1] + Z
    return lerp(w, lerp(v, lerp(u, grad(p[AA], x, y, z), grad(p[BA], x - 1, y, z)),
                        lerp(u, grad(p[AB], x, y - 1, z), grad(p[BB], x - 1, y - 1, z))),
                lerp(v, lerp(u, grad(p[AA + 1], x, y, z - 1), grad(p[BA + 1], x - 1, y, z - 1)),
                     lerp(u, grad(p[AB + 1], x, y - 1, z - 1), grad(p[BB + 1], x - 1, y - 1, z - 1))))


if __name__ == '__main__':
    print('improved noise (0.3, 0.6, 0.1)', repr(improved_noise(0.3, 0.6, 0.1)))
    print('improved noise (-1.75, 2.5, 7.125)', repr(improved_noise(-1.75, 2.5, 7.125)))
    g = Ranmar(12345)
    print('seed 12345 first uniforms', [repr(g.uniform()) for _ in range(3)])
    g = Ranmar(0)
    print('seed 0 first uniforms', [repr(g.uniform()) for _ in range(2)])
    tab = tables_for(12345)
    print('perm[0..3]', tab[0][:4], 'grad[0]', [repr(c) for c in tab[1][0]])
    pts = [(0.3, 0.6, 0.1), (-10.25, -9.5, -10.0), (1.5, 2.25, 3.75)]
    for pt in pts:
        print('noise3', pt, repr(noise3(tab, *pt)))
        print('ridged default', pt, repr(ridged(tab, *pt, 1.0, 1.9, 7.0, 1.0, 2.0)))
        print('fbm 2.5', pt, repr(fbm(tab, *pt, 1.0, 1.9, 2.5)))
        print('hetero 2.5', pt, repr(hetero(tab, *pt, 1.0, 1.9, 2.5, 1.0)))
