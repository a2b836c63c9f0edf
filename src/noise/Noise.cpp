/*
 * Computes repeatable noise in separate integer and float paths. intNoise hashes the eight corners
 * of a lattice cell through p, takes a gradient at each with grad and blends them with fade and
 * lerp; p and fadeArray must be filled before it runs, which constructing IntegerNoise does. The
 * float path runs from noise through smoothNoise and interpolatedNoise to the octave sums
 * perlinNoise and ridgedMF. That path and the integer hashes, which mix coordinates with combine
 * and avalanche, read no tables.
 */
#include "noise/Noise.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace gen {

const std::array<std::uint8_t, 256> permutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

std::array<std::uint8_t, 512> p{};
std::array<std::int32_t, 256> fadeArray{};
bool tablesGenerated = false;

namespace {

// The 32-bit primes of the xxHash32 algorithm.
constexpr std::uint32_t prime2 = 2246822519u;
constexpr std::uint32_t prime3 = 3266489917u;
constexpr std::uint32_t prime4 = 668265263u;
constexpr std::uint32_t prime5 = 374761393u;

std::uint32_t combine(std::uint32_t a, std::uint32_t b) { return (std::rotl(a + prime5, 17) + b) * prime4; }

// Xor-shifts and multiplications by odd numbers can be undone modulo 2^32, so two different inputs
// never give the same output.
std::uint32_t avalanche(std::uint32_t h) {
    h ^= h >> 15;
    h *= prime2;
    h ^= h >> 13;
    h *= prime3;
    h ^= h >> 16;
    return h;
}

int hash3(int x, int y, int z) {
    // The casts make the products wrap modulo 2^32; a signed product could overflow, which is
    // undefined.
    const std::uint32_t hx = static_cast<std::uint32_t>(x) * prime3;
    const std::uint32_t hy = static_cast<std::uint32_t>(y) * prime3;
    const std::uint32_t hz = static_cast<std::uint32_t>(z) * prime3;
    const std::uint32_t h =
        avalanche(combine(hx, hy)) ^ avalanche(combine(hy, hz)) ^ avalanche(combine(hz, hx));
    return static_cast<int>(h & 0x7FFFFFFFu);
}

}  // namespace

void generatePerm() {
    // The second copy saves a wrap in intNoise, whose largest index is 255 + 255 + 1 = 511, the
    // last entry.
    for (std::size_t i = 0; i < permutation.size(); ++i) p[i] = p[i + 256] = permutation[i];
}

void generateFade() {
    for (std::size_t i = 0; i < fadeArray.size(); ++i)
        fadeArray[i] = static_cast<std::int32_t>(fadeFunc(static_cast<double>(i) / 256.0) * 4096.0);
}

double fadeFunc(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The high byte of t picks a table entry and the low byte blends linearly toward the next. For t =
// 32896 both bytes are 128: the entries are 2048 and 2077, and 2048 + ((29 * 128) >> 8) gives
// 2062.
int fade(int t) {
    const int i = (t >> 8) & 255;
    // The last entry serves as its own neighbour, so the index stays inside the table.
    const int j = i >= 254 ? 255 : i + 1;
    const int from = fadeArray[static_cast<std::size_t>(i)];
    return from + (((fadeArray[static_cast<std::size_t>(j)] - from) * (t & 255)) >> 8);
}

int grad(std::uint32_t hash, int x, int y, int z) {
    // The twelve edge directions of improved Perlin noise (four repeated), so the choice is a
    // table look-up instead of branches on random bits.
    static constexpr std::int8_t directions[16][3] = {
        {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
        {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}, {1, 1, 0}, {0, -1, 1}, {-1, 1, 0}, {0, -1, -1}};
    // Each direction has one zero component, so the result adds or subtracts two of the
    // coordinates; hash 3 gives -x - y.
    const std::int8_t* d = directions[hash & 15];
    return d[0] * x + d[1] * y + d[2] * z;
}

// The product fits an int for intNoise: its gradients lie within 131072 of 0, so b - a is at most
// 262144, and 262144 * 4095 is below 2^31.
int lerp(int t, int a, int b) { return a + (((b - a) * t) >> 12); }

int intNoise(int x, int y, int z) {
    constexpr int one = 65536;
    // The lattice repeats every 256 cells. The shift rounds down, so x = -1 falls in cell 255 with
    // fraction 65535, directly before cell 0.
    const int cx = (x >> 16) & 255, cy = (y >> 16) & 255, cz = (z >> 16) & 255;
    const int fx = x & 65535, fy = y & 65535, fz = z & 65535;
    const int u = fade(fx), v = fade(fy), w = fade(fz);
    auto at = [](int index) -> std::uint32_t { return p[static_cast<std::size_t>(index)]; };
    // Chained look-ups hash the corners: a and b are the two x sides, the second letter picks the
    // y side, and index + 1 the far z side.
    const int a = static_cast<int>(at(cx)) + cy, aa = static_cast<int>(at(a)) + cz,
              ab = static_cast<int>(at(a + 1)) + cz;
    const int b = static_cast<int>(at(cx + 1)) + cy, ba = static_cast<int>(at(b)) + cz,
              bb = static_cast<int>(at(b + 1)) + cz;
    // Each gradient is applied to the offset from its own corner, hence the minus one on the far
    // sides. At a lattice point the weights and the near offset are all 0, so the noise is 0
    // there.
    const int near = lerp(v, lerp(u, grad(at(aa), fx, fy, fz), grad(at(ba), fx - one, fy, fz)),
                          lerp(u, grad(at(ab), fx, fy - one, fz), grad(at(bb), fx - one, fy - one, fz)));
    const int far = lerp(
        v, lerp(u, grad(at(aa + 1), fx, fy, fz - one), grad(at(ba + 1), fx - one, fy, fz - one)),
        lerp(u, grad(at(ab + 1), fx, fy - one, fz - one), grad(at(bb + 1), fx - one, fy - one, fz - one)));
    return lerp(w, near, far);
}

int randomIntNoise2(int x, int y) {
    const std::uint32_t h =
        avalanche(combine(static_cast<std::uint32_t>(x) * prime3, static_cast<std::uint32_t>(y) * prime3));
    return static_cast<int>(h & 0x7FFFFFFFu);
}

int randomIntNoise3(int x, int y, int z) { return hash3(x, y, z); }

float noise(int x, int y, int seed) {
    std::uint32_t n = static_cast<std::uint32_t>(x) + 57u * static_cast<std::uint32_t>(y);
    n ^= (n << 13) + static_cast<std::uint32_t>(seed);
    // With x, y and seed all 0, n stays 0, m is 1376312589 and the result is 1 - 1.2818 = -0.2818.
    const std::uint32_t m = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
    return static_cast<float>(1.0 - static_cast<double>(m) / 1073741824.0);
}

// The weights add up to 4/16 + 4/8 + 1/4 = 1, so smoothing does not widen the range.
// interpolatedNoise passes whole coordinates, which makes the samples direct neighbours.
float smoothNoise(float x, float y, int seed) {
    const int xm = static_cast<int>(x - 1), x0 = static_cast<int>(x), xp = static_cast<int>(x + 1);
    const int ym = static_cast<int>(y - 1), y0 = static_cast<int>(y), yp = static_cast<int>(y + 1);
    auto n = [seed](int a, int b) { return noise(a, b, seed); };
    const float corners = (n(xm, ym) + n(xp, ym) + n(xm, yp) + n(xp, yp)) / 16;
    const float sides = (n(xm, y0) + n(xp, y0) + n(x0, ym) + n(x0, yp)) / 8;
    return corners + sides + n(x0, y0) / 4;
}

float interpolate(float a, float b, float t) { return (1 - t) * a + t * b; }

// f has no slope at t = 0 and t = 1, which hides the joints between segments; t = 0.5 gives the
// mean of a and b.
float interpolateCos(float a, float b, float t) {
    const float f = (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
    return (1 - f) * a + f * b;
}

float interpolatedNoise(float x, float y, int seed) {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float fix = static_cast<float>(ix), fiy = static_cast<float>(iy);
    return interpolateBilinear(fx, fy, smoothNoise(fix, fiy, seed), smoothNoise(fix + 1, fiy, seed),
                               smoothNoise(fix, fiy + 1, seed), smoothNoise(fix + 1, fiy + 1, seed));
}

// The sum is not normalised: three octaves at persistence 0.5 are bounded by 1 + 0.5 + 0.25 =
// 1.75. An octave count of 0 or less gives 0.
float perlinNoise(float x, float y, float persistence, int octaves, int seed) {
    float sum = 0, frequency = 1, amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += interpolatedNoise(x * frequency, y * frequency, seed) * amplitude;
        frequency *= 2;
        amplitude *= persistence;
    }
    return sum;
}

// With offset 1 the crest lies at h = 0 and gives 1, while h = 0.5 and h = -0.5 both give 0.25.
float ridge(float h, float offset) {
    const float r = offset - std::fabs(h);
    return r * r;
}

float ridgedMF(int x, int y, int seed, float lacunarity, float gain, float offset, int octaves, float scaleX,
               float scaleY) {
    const float bx = static_cast<float>(x) * scaleX, by = static_cast<float>(y) * scaleY;
    float frequency = 1, amplitude = 0.5f, weight = 1, sum = 0;
    for (int i = 0; i < octaves; ++i) {
        const float r = ridge(interpolatedNoise(bx * frequency, by * frequency, seed), offset);
        sum += r * amplitude * weight;
        frequency *= lacunarity;
        amplitude *= gain;
        // An octave is scaled by the ridge value of the one directly before it, so detail fades
        // where that value is near 0.
        weight = r;
    }
    return sum;
}

float clamp(float x) { return clamp(x, 0, 1); }

float clamp(float x, float low, float high) {
    if (x < low) return low;
    if (x > high) return high;
    return x;
}

// The first digit of a corner is its x side and the second its y side; swapping c10 and c01 would
// mirror the cell.
float interpolateBilinear(float fx, float fy, float c00, float c10, float c01, float c11) {
    return ((1 - fx) * c00 + fx * c10) * (1 - fy) + fy * ((1 - fx) * c01 + fx * c11);
}

}  // namespace gen

const IntegerNoise& IntegerNoise::getInstance() {
    static const IntegerNoise instance;
    return instance;
}

IntegerNoise::IntegerNoise() {
    // generatePerm and generateFade do not set the flag themselves, so after a direct call this
    // writes the same values once more.
    if (gen::tablesGenerated) return;
    gen::generatePerm();
    gen::generateFade();
    gen::tablesGenerated = true;
}

int IntegerNoise::noise(int x, int y, int z) const { return gen::hash3(x, y, z); }
