#pragma once
// The row loops of the CPU compositor and of the pictures scaled on the CPU
// (here so that the input pictures below the compositor reduce their frames
// with them): blending a row of premultiplied ARGB pixels onto another and
// sampling a picture bilinearly along a row, with
// the arithmetic of Qt's raster engine (its 8-bit multiply with rounding,
// its saturating add, its fixed-point and floating-point bilinear fetches),
// so that a picture drawn here matches one drawn with QPainter.
//
// The loops are written so that the compiler vectorises them; on x86-64 a
// second copy of each for AVX2 processors is chosen at load time. The
// bilinear fetches have an AVX2 body of their own (chosen the same way): a
// scaled row blends its two picture rows once per column and then picks the
// neighbours of eight samples at a time from that blended row; a row in
// perspective takes eight samples lying close together from one loaded
// window of the picture's rows, and eight scattered ones with a 64-bit load
// per pair of neighbours, instead of fetching them one by one.
//
// Threads: any thread; the bilinear fetches keep their scratch rows and the
// columns and weights of the last scaled run per thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolv::cpublend {

// dst = src over dst.
void over(std::uint32_t* dst, const std::uint32_t* src, int n);
// dst = (src x alpha / 255) over dst; 0 < alpha < 255.
void overAlpha(std::uint32_t* dst, const std::uint32_t* src, int n, int alpha);
// dst = dst + src, each channel saturated.
void plus(std::uint32_t* dst, const std::uint32_t* src, int n);
// dst = dst + src x alpha / 255, each channel saturated; 0 <= alpha < 255.
void plusFaded(std::uint32_t* dst, const std::uint32_t* src, int n, int alpha);
// dst = src x alpha / 255.
void fade(std::uint32_t* dst, const std::uint32_t* src, int n, int alpha);
// dst = src with red and blue swapped: premultiplied ARGB32 as RGBA8888 on
// a little-endian processor.
void swapRedBlue(std::uint32_t* dst, const std::uint32_t* src, int n);
// swapRedBlue, returning the bitwise AND of the source pixels (its top byte
// is 255 when every one of them is opaque).
std::uint32_t swapRedBlueAnd(std::uint32_t* dst, const std::uint32_t* src, int n);
// The bitwise AND of n pixels (swapRedBlueAnd without the copy).
std::uint32_t andOf(const std::uint32_t* src, int n);
// dst = src x alpha / 255 over opaque black (alpha 255: src over black),
// which for premultiplied pixels is src with its alpha made opaque; the
// same as adding src x alpha / 255 to black. dst is not read.
void ontoBlack(std::uint32_t* dst, const std::uint32_t* src, int n, int alpha);

// One row of a picture sampled at fixed-point columns fx, fx + fdx, ...
// (16.16) between rows `top` and `bottom` weighted by `disty` (0..255):
// columns outside [left, right) take the nearest column inside. Weights have
// 8 bits, the vertical blend is rounded down before the horizontal one.
void bilinear(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, int n, int fx, int fdx,
              int disty, int left, int right);
// A picture of 32-bit pixels (its four channels in any order: each byte is
// filtered alike) scaled from w x h into the ow x oh pixels at `to` (strides
// in bytes): pairs of columns and of rows averaged while a side shrinks to
// half or less, so that every pixel counts, then sampled with bilinear at
// the centres of the output's grid. The halved pictures are kept in
// `scratch` from call to call.
struct ScaleScratch {
    std::vector<std::uint32_t> halved[2];
};
void scalePicture(const std::uint32_t* from, std::ptrdiff_t fromStride, int w, int h, std::uint32_t* to,
                  std::ptrdiff_t toStride, int ow, int oh, ScaleScratch& scratch);
// The same with weights of 4 bits (rounded from the 8-bit ones) and the four
// pixels blended at once, for columns known to lie inside the picture: the
// arithmetic Qt's raster engine uses when it reduces a picture by more than
// half with AVX2.
void bilinearCoarse(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, int n, int fx, int fdx,
                    int disty);

// A picture seen through a projective transform: the picture's bits, its
// row length in pixels and the part that may be sampled.
struct Texture {
    const std::uint32_t* bits = nullptr;
    long stride = 0;
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
};
// One row sampled at the homogeneous points (fx + i fdx, fy + i fdy) /
// (fw + i fdw), half a pixel to the centre, with 8-bit weights.
void projective(std::uint32_t* out, const Texture& texture, int n, double fx, double fy, double fw, double fdx,
                double fdy, double fdw);
// The same for a row that keeps one depth and one picture row (fdy and fdw
// are 0): the columns (fx + i fdx) x iw, between the picture rows `top` and
// `bottom` weighted by `disty`.
void projectiveColumns(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, int n, double fx,
                       double fdx, double iw, int disty, int left, int right);

} // namespace tolv::cpublend
