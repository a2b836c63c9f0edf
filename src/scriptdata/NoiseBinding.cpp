/*
 * Gives scripts the shared IntegerNoise instance's value for three integers.
 */
#include "scriptdata/NoiseBinding.h"

#include "noise/Noise.h"

QORC_API int qorC_noise_gen3(int x, int y, int z) { return IntegerNoise::getInstance().noise(x, y, z); }
