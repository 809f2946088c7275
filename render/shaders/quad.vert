#version 440
// The quad programme of the GPU compositor: every draw is one quad, its
// corners given as homogeneous clip positions, so that pictures on the
// perspective effects are sampled perspective-correct.

layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texcoord;

layout(location = 0) out vec2 v_uv;

layout(std140, binding = 0) uniform buf {
    mat4 clipCorr;  // the device's clip-space correction
    vec4 colour;    // solid colour, premultiplied
    vec4 params;    // x: opacity; y: 1 samples the texture, 0 the colour
};

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    v_uv = texcoord;
    gl_Position = clipCorr * position;
}
