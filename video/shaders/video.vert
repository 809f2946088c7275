#version 440
// The vertex programme of the per-input passes: every draw is one quad whose
// corners are homogeneous clip positions, so that placed pictures are sampled
// perspective-correct.

layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texcoord;

layout(location = 0) out vec2 v_uv;

layout(std140, binding = 0) uniform buf {
    mat4 clipCorr;  // the device's clip-space correction
    vec4 p[16];     // the pass's vectors
};

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    v_uv = texcoord;
    gl_Position = clipCorr * position;
}
