// A library with LAME's exported names but one: lame_get_lametag_frame is
// missing, so the loader must refuse it. Nothing here is ever called.
extern "C" {
void* lame_init()
{
    return nullptr;
}
int lame_close(void*)
{
    return 0;
}
int lame_init_params(void*)
{
    return -1;
}
int lame_set_in_samplerate(void*, int)
{
    return 0;
}
int lame_set_out_samplerate(void*, int)
{
    return 0;
}
int lame_set_num_channels(void*, int)
{
    return 0;
}
int lame_set_mode(void*, int)
{
    return 0;
}
int lame_set_brate(void*, int)
{
    return 0;
}
int lame_set_VBR(void*, int)
{
    return 0;
}
int lame_set_quality(void*, int)
{
    return 0;
}
int lame_set_bWriteVbrTag(void*, int)
{
    return 0;
}
void lame_set_write_id3tag_automatic(void*, int) { }
int lame_encode_buffer_interleaved_ieee_float(void*, const float*, int, unsigned char*, int)
{
    return -1;
}
int lame_encode_buffer_ieee_float(void*, const float*, const float*, int, unsigned char*, int)
{
    return -1;
}
int lame_encode_flush(void*, unsigned char*, int)
{
    return 0;
}
const char* get_lame_version()
{
    return "fake";
}
}
