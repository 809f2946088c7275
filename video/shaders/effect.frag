#version 440
// The effect and news mask passes: inside the pass's region, a gaussian blur
// along rows or columns, a LUT, an alpha mask, a mosaic or a solid fill;
// outside it the picture as it is.
//
// p[0] = (mode, texel width, texel height, strength); p[1] = the region
// (left, top, right, bottom); p[2] = (sigma or block size, tap spacing, mip
// level, 0); p[3] = (LUT steps N, 1 for an elliptic region, slices per atlas
// row, slice rows); p[4] = the solid colour, premultiplied. p[15]: x is 1
// when `tex`, y when `aux` is a render target stored with its top row last.
//
// Baked three times: with BLUR defined it does the blur modes only (33
// taps), with LUT defined the LUT only, as it is the alpha mask, the mosaic
// and the solid fill. A software rasteriser runs every branch of a programme
// for every pixel: each pass pays only for the samples of its own mode.
//
// The LUT atlas in `aux` holds one N x N slice per blue step, red across and
// green down, the slices in a grid of p[3].z columns and p[3].w rows.

layout(location = 0) in vec2 v_uv;

layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 clipCorr;
    vec4 p[16];
};

layout(binding = 1) uniform sampler2D tex;
layout(binding = 2) uniform sampler2D aux;

vec2 at(vec2 uv, float turned)
{
    return turned > 0.5 ? vec2(uv.x, 1.0 - uv.y) : uv;
}

#ifdef LUT
// One slice of the atlas, sampled at the red and green coordinates x (in
// steps) with the half-texel offsets that keep the sample inside its slice.
vec3 lutSlice(float blue, vec2 x, float n)
{
    int columns = int(p[3].z + 0.5);
    int b = int(blue + 0.5);
    vec2 tile = vec2(float(b % columns), float(b / columns));
    vec2 size = vec2(p[3].z, p[3].w) * n;
    return textureLod(aux, (tile * n + x + 0.5) / size, 0.0).rgb;
}
#endif

void main()
{
    vec4 s = textureLod(tex, at(v_uv, p[15].x), 0.0);

    vec4 region = p[1];
    bool inside = v_uv.x >= region.x && v_uv.x <= region.z && v_uv.y >= region.y && v_uv.y <= region.w;
    if (inside && p[3].y > 0.5) {
        vec2 centre = (region.xy + region.zw) * 0.5;
        vec2 halfSize = max((region.zw - region.xy) * 0.5, vec2(0.000001));
        inside = length((v_uv - centre) / halfSize) <= 1.0;
    }
    if (!inside) {
        fragColor = s;
        return;
    }

    int mode = int(floor(p[0].x + 0.5));
#ifdef BLUR
    vec2 direction = mode == 0 ? vec2(p[0].y, 0.0) : vec2(0.0, p[0].z);
    float sigma = max(p[2].x, 0.01);
    float spacing = p[2].y;
    float lod = p[2].z;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -16; i <= 16; ++i) {
        float x = float(i) * spacing;
        float w = exp(-0.5 * x * x / (sigma * sigma));
        sum += w * textureLod(tex, at(v_uv + direction * x, p[15].x), lod);
        weights += w;
    }
    fragColor = sum / weights;
#elif defined(LUT)
    float a = s.a;
    if (a <= 0.0) {
        fragColor = s;
        return;
    }
    float n = p[3].x;
    vec3 c = clamp(s.rgb / a, 0.0, 1.0);
    vec3 x = c * (n - 1.0);
    float b0 = floor(x.b);
    float b1 = min(b0 + 1.0, n - 1.0);
    vec3 lookup = mix(lutSlice(b0, x.rg, n), lutSlice(b1, x.rg, n), x.b - b0);
    fragColor = vec4(mix(c, lookup, p[0].w) * a, a);
#else
    if (mode == 3) {
        fragColor = s * textureLod(aux, at(v_uv, p[15].y), 0.0).a;
    } else if (mode == 4) {
        vec2 block = p[0].yz * max(p[2].x, 1.0);
        vec2 cell = (floor(v_uv / block) + 0.5) * block;
        fragColor = textureLod(tex, at(cell, p[15].x), p[2].z);
    } else {
        fragColor = p[4];
    }
#endif
}
