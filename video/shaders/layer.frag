#version 440
// The composition pass: an input's own picture, its underlay and its layers,
// each placed by its position; a layer with a border is cut to its rounded
// box and gets a band of the border colour just inside the edge, by the
// signed distance to that box.
//
// p[0] = (opacity, border radius, border thickness, 1 with a border);
// p[1] = the picture's source rectangle in master pixels (left, top, right,
// bottom); p[2] = the border colour, premultiplied; p[3] = the master size.
// p[15].x is 1 when `tex` is a render target stored with its top row last.

layout(location = 0) in vec2 v_uv;

layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 clipCorr;
    vec4 p[16];
};

layout(binding = 1) uniform sampler2D tex;
layout(binding = 2) uniform sampler2D aux;

void main()
{
    vec2 uv = p[15].x > 0.5 ? vec2(v_uv.x, 1.0 - v_uv.y) : v_uv;
    vec4 c = texture(tex, uv);
    if (p[0].w > 0.5) {
        vec2 fp = v_uv * p[3].xy;
        vec2 halfSize = (p[1].zw - p[1].xy) * 0.5;
        vec2 centre = (p[1].xy + p[1].zw) * 0.5;
        float r = min(p[0].y, min(halfSize.x, halfSize.y));
        vec2 q = abs(fp - centre) - (halfSize - vec2(r));
        float dist = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
        float aa = max(fwidth(dist), 0.001);
        if (p[0].z > 0.0)
            c = mix(c, p[2], clamp(0.5 + (dist + p[0].z) / aa, 0.0, 1.0));
        c *= clamp(0.5 - dist / aa, 0.0, 1.0);
    }
    fragColor = c * p[0].x;
}
