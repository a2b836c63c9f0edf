#pragma once

#include <array>
#include <cstdint>

// Deterministic noise: the same arguments give the same value on every run and machine.
namespace gen {

// The permutation of improved Perlin noise (2002), fixed from program start.
extern const std::array<std::uint8_t, 256> permutation;
// permutation twice over, and the quintic fade in 1/4096 at t = i / 256; zero until generated.
extern std::array<std::uint8_t, 512> p;
extern std::array<std::int32_t, 256> fadeArray;
extern bool tablesGenerated;

void generatePerm();
void generateFade();

double fadeFunc(double t);
// t is a 16-bit fraction; the result lies in 0..4095.
int fade(int t);
int grad(std::uint32_t hash, int x, int y, int z);
// t in 0..4096 stands for 0..1.
int lerp(int t, int a, int b);
// Improved Perlin noise over 16.16 fixed-point coordinates, in units of 1/65536.
int intNoise(int x, int y, int z);

// 31-bit hashes of the coordinates.
int randomIntNoise2(int x, int y);
int randomIntNoise3(int x, int y, int z);

// Seeded value noise in (-1, 1], its smoothed and interpolated forms and octave sums.
float noise(int x, int y, int seed);
float smoothNoise(float x, float y, int seed);
float interpolate(float a, float b, float t);
float interpolateCos(float a, float b, float t);
float interpolatedNoise(float x, float y, int seed);
// Octave i samples at frequency 2^i with amplitude persistence^i.
float perlinNoise(float x, float y, float persistence, int octaves, int seed);
float ridge(float h, float offset);
float ridgedMF(int x, int y, int seed, float lacunarity, float gain, float offset, int octaves, float scaleX,
               float scaleY);

float clamp(float x);
float clamp(float x, float low, float high);
float interpolateBilinear(float fx, float fy, float c00, float c10, float c01, float c11);

}  // namespace gen

// The parameters of gen::ridgedMF in its argument order; octaves is truncated toward zero by
// whoever calls it.
struct RidgedMFSettings {
    std::int32_t seed = 0;
    float lacunarity = 0;
    float gain = 0;
    float offset = 0;
    float octaves = 0;
    float scaleX = 0;
    float scaleY = 0;
};

// The hash behind qorC_noise_gen3. Its one instance generates gen's tables on construction.
class IntegerNoise {
public:
    static const IntegerNoise& getInstance();

    // A value in 0..2147483647.
    int noise(int x, int y, int z) const;

private:
    IntegerNoise();
};
