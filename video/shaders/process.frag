#version 440
// The process pass: the per-pixel operations of an input's look on its raw
// picture `tex`, with the key fill input's picture in `aux`, from the same
// parameter vectors as the CPU pass (in order: neighbourhood, straight colour,
// colour key, luma key, key fill, Rec. 601 to 709, adjustment, correction,
// output alpha).
//
// p[15]: x is 1 when `tex`, y when `aux` is a render target stored with its
// top row last (a device whose framebuffer y axis points up); such a texture
// is sampled turned over.
//
// Baked twice: as it is, and with PLAIN defined, without the neighbourhood
// and the key fill, for looks that have neither. A software rasteriser runs
// every branch of a programme for every pixel, flags or not, and those two
// read eleven of the twelve samples.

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

vec4 source(vec2 uv)
{
    return texture(tex, at(uv, p[15].x));
}

#ifndef PLAIN
// The deinterlace blend of a pixel with the one below it.
vec4 blended(vec2 uv)
{
    if (p[0].w > 0.5)
        return (source(uv) + source(uv + vec2(0.0, p[0].y))) * 0.5;
    return source(uv);
}
#endif

const vec3 kRec709 = vec3(0.2126, 0.7152, 0.0722);

void main()
{
#ifndef PLAIN
    vec2 texel = p[0].xy;
    float sharpen = p[0].z;
#endif

    // 1. Neighbourhood: deinterlace blend and sharpen.
    vec4 s;
#ifdef PLAIN
    s = source(v_uv);
#else
    if (p[0].w > 0.5 || sharpen > 0.0) {
        vec4 here = blended(v_uv);
        if (sharpen > 0.0) {
            vec4 around = (blended(v_uv - vec2(0.0, texel.y)) + blended(v_uv + vec2(0.0, texel.y))
                           + blended(v_uv + vec2(texel.x, 0.0)) + blended(v_uv - vec2(texel.x, 0.0))) / 4.0;
            vec4 v = here + sharpen * (here - around);
            float a = clamp(v.a, 0.0, 1.0);
            s = vec4(clamp(v.rgb, vec3(0.0), vec3(a)), a);
        } else {
            s = here;
        }
    } else {
        s = source(v_uv);
    }
#endif

    // 2. Straight colour.
    float A = s.a;
    vec3 c = vec3(0.0);
    if (A > 0.0) {
        c = min(s.rgb / A, vec3(1.0));
        if (p[1].x > 0.5)
            c = min(c / A, vec3(1.0));
    }

    // 3. Colour key.
    float k = 1.0;
    if (p[8].w > 0.5) {
        float softness = p[11].w;
        vec3 d = abs(c - p[13].rgb) - p[14].rgb;
        float m = max(d.r, max(d.g, d.b));
        if (softness > 0.0)
            k = clamp(m / softness, 0.0, 1.0);
        else
            k = m > 0.0001 ? 1.0 : 0.0;
        float threshold = p[9].w;
        if (threshold > 0.0) {
            float y = dot(c, kRec709);
            vec2 chroma = vec2((c.b - y) / 1.8556 - p[13].w, (c.r - y) / 1.5748 - p[14].w);
            k = min(k, clamp((length(chroma) - threshold) / max(softness, 0.04), 0.0, 1.0));
        }
        float spill = p[10].w;
        if (spill > 0.0) {
            int dominant = int(floor(p[12].w + 0.5));
            float v = dominant == 0 ? c.r : (dominant == 1 ? c.g : c.b);
            float o = dominant == 0 ? max(c.g, c.b) : (dominant == 1 ? max(c.r, c.b) : max(c.r, c.g));
            float e = max(0.0, v - o);
            v -= e * spill;
            if (dominant == 0)
                c.r = v;
            else if (dominant == 1)
                c.g = v;
            else
                c.b = v;
            k *= 1.0 - spill * min(4.0 * e, 1.0);
        }
    }

    // 4. Luma key (Rec. 601 weights).
    float lumaKey = p[3].z;
    if (lumaKey > 0.0) {
        float halfKey = lumaKey / 2.0;
        k *= clamp((dot(c, vec3(0.299, 0.587, 0.114)) - halfKey) / halfKey, 0.0, 1.0);
    }

#ifndef PLAIN
    // 5. Key fill: the fill picture's luma, premultiplied as it is.
    if (p[3].w > 0.5) {
        vec4 fill = textureLod(aux, at(v_uv, p[15].y), 0.0);
        k *= clamp(dot(fill.rgb, kRec709), 0.0, 1.0);
    }
#endif

    // 6. Rec. 601 to Rec. 709.
    if (p[1].y > 0.5)
        c = vec3(dot(p[4].xyz, c), dot(p[5].xyz, c), dot(p[6].xyz, c));

    // 7. Adjustment.
    c = (c - vec3(p[3].x)) * p[3].y + p[2].rgb;
    float y = dot(c, kRec709);
    c = vec3(y) + (c - vec3(y)) * p[2].w;

    // 8. Correction.
    if (p[1].z > 0.5) {
        c = p[9].rgb * (c + p[7].rgb * (vec3(1.0) - c));
        c = clamp(pow(clamp(c, vec3(1e-30), vec3(1.0)), p[8].rgb), 0.0, 1.0);
        c = vec3(dot(p[10].xyz, c), dot(p[11].xyz, c), dot(p[12].xyz, c));
        y = dot(c, kRec709);
        c = vec3(y) + (c - vec3(y)) * p[7].w;
    }

    // 9. Output, premultiplied.
    c = clamp(c, 0.0, 1.0);
    float a = clamp(A * k * p[1].w, 0.0, 1.0);
    fragColor = vec4(c * a, a);
}
