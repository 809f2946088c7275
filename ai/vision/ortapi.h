/*
 * Gives ort.cpp the types it needs to call a library that it meets only at run time. Control
 * enters through the looked-up OrtGetApiBaseFn, whose OrtApiBase hands out an OrtApi table, and
 * every later runtime call but the separate Core ML export goes through a slot of that table.
 * Objects travel as pointers to structs that are never defined here. Entries that can fail mostly
 * return a status, null for success, and deliver their result through a last out parameter. The
 * assertions after the table stop the build when a slot has moved.
 */
#pragma once
// The part of ONNX Runtime's C ABI that the loader calls, declared here so
// that no header of the runtime is needed to build: the one exported entry
// OrtGetApiBase, its GetApi(version) and the function table of API version
// 24 from its first entry up to SessionOptionsAppendExecutionProvider, the
// last one the loader uses, in the runtime's documented order and with the
// documented types. The table only ever grows at its end, so a runtime that
// offers version 24 lays these entries out exactly so. Entries the loader
// does not call are declared all the same: their places fix the offsets of
// those it does. tst_vision runs every entry the loader calls against the
// library the build ships, so a misplaced one fails there.
//
// Threads: plain declarations; see ort.h for who calls the runtime when.

#include <cstddef>
#include <cstdint>

namespace tolv::vision::ort::abi {

// The API version asked for, and the place of the last entry declared.
inline constexpr uint32_t kApiVersion = 24;

// These structs stay incomplete on purpose: code here can hold and pass their pointers but not
// create, copy or measure them, and the compiler still refuses one handle where another is
// expected. The environment made by Runtime is shared by all sessions created on that Runtime.
struct OrtEnv;
// A non-null status belongs to whoever made the call and must be released once, even when the
// failure is ignored; statusText() in ort.cpp does that.
struct OrtStatus;
// Says where a buffer lives. A Session makes one for CPU memory and keeps it until its destructor,
// because each run() needs it to wrap the input.
struct OrtMemoryInfo;
struct OrtIoBinding;
// Owned by one Session object, which releases it in its destructor.
struct OrtSession;
// One tensor passed in or out. run() releases the input it wrapped and the outputs it received, so
// none outlives the call.
struct OrtValue;
struct OrtRunOptions;
// Owned by the caller after a type query, and released in readTensorInfo() once the shape has been
// copied.
struct OrtTypeInfo;
// Ownership depends on the source: a pointer from CastTypeInfoToTensorInfo is a const view into an
// OrtTypeInfo and is not released, while one from GetTensorTypeAndShape is the caller's to
// release.
struct OrtTensorTypeAndShapeInfo;
struct OrtMapTypeInfo;
struct OrtSequenceTypeInfo;
// Needed only until the session has been created: Session::create makes one per provider attempt
// and releases it right after that attempt.
struct OrtSessionOptions;
struct OrtCustomOpDomain;
struct OrtModelMetadata;
struct OrtThreadingOptions;
struct OrtArenaCfg;
struct OrtPrepackedWeightsContainer;
struct OrtTensorRTProviderOptionsV2;
struct OrtCUDAProviderOptionsV2;
struct OrtOp;
struct OrtOpAttr;
struct OrtKernelInfo;
struct OrtKernelContext;
struct OrtCustomOp;
struct OrtAllocator; // only passed back to the runtime, never read here
struct OrtCUDAProviderOptions;
struct OrtROCMProviderOptions;
struct OrtOpenVINOProviderOptions;
struct OrtTensorRTProviderOptions;
struct OrtMIGraphXProviderOptions;

// C enumerations travel as int.
enum OrtLoggingLevel : int {
    // The order matters and not just the names: logMessage() compares with >=, so a more serious
    // level must have the greater number.
    ORT_LOGGING_LEVEL_VERBOSE = 0,
    ORT_LOGGING_LEVEL_INFO = 1,
    // The level at which load() creates the environment, matching the lowest one that logMessage()
    // prints.
    ORT_LOGGING_LEVEL_WARNING = 2,
    ORT_LOGGING_LEVEL_ERROR = 3,
    ORT_LOGGING_LEVEL_FATAL = 4,
};
// Only the two ends are named here; the runtime has levels between them. Session::create passes
// ORT_ENABLE_ALL.
enum GraphOptimizationLevel : int { ORT_DISABLE_ALL = 0, ORT_ENABLE_ALL = 99 };
// Session::create asks for OrtArenaAllocator when it describes CPU memory for its tensors.
enum OrtAllocatorType : int { OrtDeviceAllocator = 0, OrtArenaAllocator = 1 };
enum OrtMemType : int { OrtMemTypeDefault = 0 };
// The one element type that run() passes. It has to agree with tensorBytes(), which counts 4 bytes
// per element.
enum ONNXTensorElementDataType : int { ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT = 1 };
using OrtErrorCode = int;
using ExecutionMode = int;
using ONNXType = int;
using OrtLanguageProjection = int;
using OrtSparseFormat = int;
using OrtSparseIndicesFormat = int;
using OrtOpAttrType = int;

using OrtLoggingFunction = void (*)(void* param, OrtLoggingLevel severity, const char* category, const char* logid,
                                    const char* codeLocation, const char* message);
using OrtThreadWorkerFn = void (*)(void* param);
using OrtCustomThreadHandle = const void*;
using OrtCustomCreateThreadFn = OrtCustomThreadHandle (*)(void* options, OrtThreadWorkerFn worker, void* param);
using OrtCustomJoinThreadFn = void (*)(OrtCustomThreadHandle handle);

using Status = OrtStatus*;
using Char = char; // the runtime's path character on this platform

// Declared ahead because OrtApiBase returns a pointer to the table before the table itself is
// defined.
struct OrtApi;

// Its two members are found by position as well, so their order is as binding as that of the big
// table.
struct OrtApiBase {
    // Returns null for a version the library does not offer; load() turns that into its "does not
    // offer API version" message.
    const OrtApi* (*GetApi)(uint32_t version);
    // Works without a table, which lets load() name the library's version even when GetApi has
    // refused.
    const char* (*GetVersionString)();
};

// The exported entry, looked up by name.
using OrtGetApiBaseFn = const OrtApiBase* (*)();

// A call finds its function by position alone; the member names mean nothing to the library. All
// slots are one function pointer wide, so a slot's offset is its place times the pointer size:
// with 8-byte pointers, slot 8 is at byte 64 and the last one, slot 216, at byte 1728. Swapping
// two entries still compiles but calls the wrong function. Use the table only through the
// library's pointer and never copy it by value, since the library's own table may be longer.
struct OrtApi {
    OrtStatus* (*CreateStatus)(OrtErrorCode code, const char* msg);
    OrtErrorCode (*GetErrorCode)(const OrtStatus* status);
    // The text lives inside the status, so copy it before ReleaseStatus.
    const char* (*GetErrorMessage)(const OrtStatus* status);
    Status (*CreateEnv)(OrtLoggingLevel level, const char* logid, OrtEnv** out);
    // Slot 4. The param pointer comes back as the callback's first argument; load() passes null,
    // and logMessage() ignores it. The callback has to stay valid as long as the environment,
    // which a plain function does.
    Status (*CreateEnvWithCustomLogger)(OrtLoggingFunction function, void* param, OrtLoggingLevel level,
                                        const char* logid, OrtEnv** out);
    Status (*EnableTelemetryEvents)(const OrtEnv* env);
    // Slot 6. load() ignores whether this works, yet the returned status still needs releasing.
    Status (*DisableTelemetryEvents)(const OrtEnv* env);
    Status (*CreateSession)(const OrtEnv* env, const Char* path, const OrtSessionOptions* options, OrtSession** out);
    // Slot 8. Takes the model as bytes with a length, so no file path and no platform path
    // character is involved. The options can be released once it returns.
    Status (*CreateSessionFromArray)(const OrtEnv* env, const void* data, size_t length,
                                     const OrtSessionOptions* options, OrtSession** out);
    // Slot 9. Names and values pair up by index: inputNames[0] names inputs[0], and outputNames[i]
    // decides what lands in outputs[i]. The outputs array is read as well as written, because a
    // null entry asks the runtime to allocate that value. run() passes null for the run options.
    Status (*Run)(OrtSession* session, const OrtRunOptions* runOptions, const char* const* inputNames,
                  const OrtValue* const* inputs, size_t inputCount, const char* const* outputNames,
                  size_t outputCount, OrtValue** outputs);
    // Slot 10. The options it returns go to ReleaseSessionOptions whether or not a session comes
    // of them.
    Status (*CreateSessionOptions)(OrtSessionOptions** out);
    // Slots 11 to 22 are not called here. Those that take a path use Char, the type to look at if
    // this table is ever built for a platform with another path character.
    Status (*SetOptimizedModelFilePath)(OrtSessionOptions* options, const Char* path);
    Status (*CloneSessionOptions)(const OrtSessionOptions* in, OrtSessionOptions** out);
    Status (*SetSessionExecutionMode)(OrtSessionOptions* options, ExecutionMode mode);
    Status (*EnableProfiling)(OrtSessionOptions* options, const Char* prefix);
    Status (*DisableProfiling)(OrtSessionOptions* options);
    Status (*EnableMemPattern)(OrtSessionOptions* options);
    Status (*DisableMemPattern)(OrtSessionOptions* options);
    Status (*EnableCpuMemArena)(OrtSessionOptions* options);
    Status (*DisableCpuMemArena)(OrtSessionOptions* options);
    Status (*SetSessionLogId)(OrtSessionOptions* options, const char* logid);
    Status (*SetSessionLogVerbosityLevel)(OrtSessionOptions* options, int level);
    Status (*SetSessionLogSeverityLevel)(OrtSessionOptions* options, int level);
    Status (*SetSessionGraphOptimizationLevel)(OrtSessionOptions* options, GraphOptimizationLevel level);
    // Slot 24. A count of 0 would leave the choice to the runtime, so Session::create passes at
    // least 1.
    Status (*SetIntraOpNumThreads)(OrtSessionOptions* options, int threads);
    // Slot 25. Session::create sets this to 1 whatever the thread option says.
    Status (*SetInterOpNumThreads)(OrtSessionOptions* options, int threads);
    Status (*CreateCustomOpDomain)(const char* domain, OrtCustomOpDomain** out);
    Status (*CustomOpDomain_Add)(OrtCustomOpDomain* domain, const OrtCustomOp* op);
    Status (*AddCustomOpDomain)(OrtSessionOptions* options, OrtCustomOpDomain* domain);
    Status (*RegisterCustomOpsLibrary)(OrtSessionOptions* options, const char* path, void** handle);
    // Slot 30. Together with the next entry it sets the bounds for the index arguments of the type
    // and name queries below.
    Status (*SessionGetInputCount)(const OrtSession* session, size_t* out);
    Status (*SessionGetOutputCount)(const OrtSession* session, size_t* out);
    Status (*SessionGetOverridableInitializerCount)(const OrtSession* session, size_t* out);
    // Slot 33. Each call returns a new object, to be given back with ReleaseTypeInfo.
    Status (*SessionGetInputTypeInfo)(const OrtSession* session, size_t index, OrtTypeInfo** out);
    Status (*SessionGetOutputTypeInfo)(const OrtSession* session, size_t index, OrtTypeInfo** out);
    Status (*SessionGetOverridableInitializerTypeInfo)(const OrtSession* session, size_t index, OrtTypeInfo** out);
    // Slot 36. The name is allocated from the allocator passed in, so it must go back through
    // AllocatorFree with that same allocator and not through free() or delete.
    Status (*SessionGetInputName)(const OrtSession* session, size_t index, OrtAllocator* allocator, char** out);
    Status (*SessionGetOutputName)(const OrtSession* session, size_t index, OrtAllocator* allocator, char** out);
    Status (*SessionGetOverridableInitializerName)(const OrtSession* session, size_t index, OrtAllocator* allocator,
                                                   char** out);
    // Slots 39 to 47 deal with run options, which run() does without. They still take up nine
    // places before the tensor entries.
    Status (*CreateRunOptions)(OrtRunOptions** out);
    Status (*RunOptionsSetRunLogVerbosityLevel)(OrtRunOptions* options, int level);
    Status (*RunOptionsSetRunLogSeverityLevel)(OrtRunOptions* options, int level);
    Status (*RunOptionsSetRunTag)(OrtRunOptions* options, const char* tag);
    Status (*RunOptionsGetRunLogVerbosityLevel)(const OrtRunOptions* options, int* out);
    Status (*RunOptionsGetRunLogSeverityLevel)(const OrtRunOptions* options, int* out);
    Status (*RunOptionsGetRunTag)(const OrtRunOptions* options, const char** out);
    Status (*RunOptionsSetTerminate)(OrtRunOptions* options);
    Status (*RunOptionsUnsetTerminate)(OrtRunOptions* options);
    // Slot 48 has the runtime allocate the tensor's memory; the next entry uses memory that
    // already exists.
    Status (*CreateTensorAsOrtValue)(OrtAllocator* allocator, const int64_t* shape, size_t shapeLength,
                                     ONNXTensorElementDataType type, OrtValue** out);
    // Slot 49. The two lengths have different units: dataLength is in bytes and shapeLength in
    // dimensions. For floats of shape {1, 3, 224, 224} they are 602112 and 4. The value refers to
    // the data without owning it, so the buffer must outlive the value.
    Status (*CreateTensorWithDataAsOrtValue)(const OrtMemoryInfo* info, void* data, size_t dataLength,
                                             const int64_t* shape, size_t shapeLength,
                                             ONNXTensorElementDataType type, OrtValue** out);
    Status (*IsTensor)(const OrtValue* value, int* out);
    // Slot 51. The pointer leads into the value's own buffer and dies with it, which is why run()
    // copies the floats before ReleaseValue.
    Status (*GetTensorMutableData)(OrtValue* value, void** out);
    Status (*FillStringTensor)(OrtValue* value, const char* const* s, size_t count);
    Status (*GetStringTensorDataLength)(const OrtValue* value, size_t* out);
    Status (*GetStringTensorContent)(const OrtValue* value, void* s, size_t length, size_t* offsets,
                                     size_t offsetsLength);
    // Slot 55. The result is a view into info and becomes invalid when info is released; it is
    // null when the type is not a tensor, so a null status alone does not prove that there is a
    // shape.
    Status (*CastTypeInfoToTensorInfo)(const OrtTypeInfo* info, const OrtTensorTypeAndShapeInfo** out);
    Status (*GetOnnxTypeFromTypeInfo)(const OrtTypeInfo* info, ONNXType* out);
    Status (*CreateTensorTypeAndShapeInfo)(OrtTensorTypeAndShapeInfo** out);
    Status (*SetTensorElementType)(OrtTensorTypeAndShapeInfo* info, ONNXTensorElementDataType type);
    Status (*SetDimensions)(OrtTensorTypeAndShapeInfo* info, const int64_t* dims, size_t count);
    Status (*GetTensorElementType)(const OrtTensorTypeAndShapeInfo* info, ONNXTensorElementDataType* out);
    // Slot 61. Ask this first: its answer sizes the buffer for GetDimensions, which fills as many
    // entries as the caller's count says.
    Status (*GetDimensionsCount)(const OrtTensorTypeAndShapeInfo* info, size_t* out);
    Status (*GetDimensions)(const OrtTensorTypeAndShapeInfo* info, int64_t* dims, size_t count);
    Status (*GetSymbolicDimensions)(const OrtTensorTypeAndShapeInfo* info, const char* dims[], size_t count);
    // Slot 64. Gives the product of the dimensions, so run() need not multiply them: {1, 5, 20}
    // gives 100, and a scalar without dimensions gives 1.
    Status (*GetTensorShapeElementCount)(const OrtTensorTypeAndShapeInfo* info, size_t* out);
    // Slot 65. Unlike the cast above, this creates an object that the caller must hand to
    // ReleaseTensorTypeAndShapeInfo.
    Status (*GetTensorTypeAndShape)(const OrtValue* value, OrtTensorTypeAndShapeInfo** out);
    Status (*GetTypeInfo)(const OrtValue* value, OrtTypeInfo** out);
    Status (*GetValueType)(const OrtValue* value, ONNXType* out);
    Status (*CreateMemoryInfo)(const char* name, OrtAllocatorType type, int id, OrtMemType memType,
                               OrtMemoryInfo** out);
    // Slot 69. The shorter form for CPU memory, without the name and device id that
    // CreateMemoryInfo takes. The result goes to ReleaseMemoryInfo.
    Status (*CreateCpuMemoryInfo)(OrtAllocatorType type, OrtMemType memType, OrtMemoryInfo** out);
    Status (*CompareMemoryInfo)(const OrtMemoryInfo* a, const OrtMemoryInfo* b, int* out);
    Status (*MemoryInfoGetName)(const OrtMemoryInfo* info, const char** out);
    Status (*MemoryInfoGetId)(const OrtMemoryInfo* info, int* out);
    Status (*MemoryInfoGetMemType)(const OrtMemoryInfo* info, OrtMemType* out);
    Status (*MemoryInfoGetType)(const OrtMemoryInfo* info, OrtAllocatorType* out);
    Status (*AllocatorAlloc)(OrtAllocator* allocator, size_t size, void** out);
    // Slot 76. Returns a status like other calls, so even this clean-up step goes through
    // statusText().
    Status (*AllocatorFree)(OrtAllocator* allocator, void* p);
    Status (*AllocatorGetInfo)(const OrtAllocator* allocator, const OrtMemoryInfo** out);
    // Slot 78. Hands out the runtime's own default allocator, which the caller does not own;
    // Session::create uses it for the tensor names and never releases it.
    Status (*GetAllocatorWithDefaultOptions)(OrtAllocator** out);
    // Slot 79. Finds the dimension by its denotation. The entry used here is the similar
    // AddFreeDimensionOverrideByName in slot 124, which goes by the dimension's name.
    Status (*AddFreeDimensionOverride)(OrtSessionOptions* options, const char* denotation, int64_t value);
    Status (*GetValue)(const OrtValue* value, int index, OrtAllocator* allocator, OrtValue** out);
    Status (*GetValueCount)(const OrtValue* value, size_t* out);
    Status (*CreateValue)(const OrtValue* const* in, size_t count, ONNXType type, OrtValue** out);
    Status (*CreateOpaqueValue)(const char* domain, const char* type, const void* data, size_t size, OrtValue** out);
    Status (*GetOpaqueValue)(const char* domain, const char* type, const OrtValue* in, void* data, size_t size);
    // Slots 85 to 91 serve custom operators, which ort.cpp does not define.
    Status (*KernelInfoGetAttribute_float)(const OrtKernelInfo* info, const char* name, float* out);
    Status (*KernelInfoGetAttribute_int64)(const OrtKernelInfo* info, const char* name, int64_t* out);
    Status (*KernelInfoGetAttribute_string)(const OrtKernelInfo* info, const char* name, char* out, size_t* size);
    Status (*KernelContext_GetInputCount)(const OrtKernelContext* context, size_t* out);
    Status (*KernelContext_GetOutputCount)(const OrtKernelContext* context, size_t* out);
    Status (*KernelContext_GetInput)(const OrtKernelContext* context, size_t index, const OrtValue** out);
    Status (*KernelContext_GetOutput)(OrtKernelContext* context, size_t index, const int64_t* dims, size_t count,
                                      OrtValue** out);
    // Slots 92 to 101 release objects and return nothing, so they are called directly and not
    // through statusText(). This first one is not called by ort.cpp, where the environment stays
    // until the process ends.
    void (*ReleaseEnv)(OrtEnv* input);
    // Slot 93. statusText() calls it for each failure; a status must not be read afterwards.
    void (*ReleaseStatus)(OrtStatus* input);
    void (*ReleaseMemoryInfo)(OrtMemoryInfo* input);
    // Slot 95. The Session destructor calls it before it releases the memory description.
    void (*ReleaseSession)(OrtSession* input);
    // Slot 96. For a value that wraps outside memory, this frees the wrapper and leaves the data
    // alone.
    void (*ReleaseValue)(OrtValue* input);
    void (*ReleaseRunOptions)(OrtRunOptions* input);
    // Slot 98. Also ends the life of any tensor view obtained from it with
    // CastTypeInfoToTensorInfo.
    void (*ReleaseTypeInfo)(OrtTypeInfo* input);
    void (*ReleaseTensorTypeAndShapeInfo)(OrtTensorTypeAndShapeInfo* input);
    // Slot 100. Session::create reaches it on both paths: after a failed configuration and after
    // each attempt to create a session.
    void (*ReleaseSessionOptions)(OrtSessionOptions* input);
    void (*ReleaseCustomOpDomain)(OrtCustomOpDomain* input);
    Status (*GetDenotationFromTypeInfo)(const OrtTypeInfo* info, const char** const denotation, size_t* length);
    Status (*CastTypeInfoToMapTypeInfo)(const OrtTypeInfo* info, const OrtMapTypeInfo** out);
    Status (*CastTypeInfoToSequenceTypeInfo)(const OrtTypeInfo* info, const OrtSequenceTypeInfo** out);
    Status (*GetMapKeyType)(const OrtMapTypeInfo* info, ONNXTensorElementDataType* out);
    Status (*GetMapValueType)(const OrtMapTypeInfo* info, OrtTypeInfo** out);
    Status (*GetSequenceElementType)(const OrtSequenceTypeInfo* info, OrtTypeInfo** out);
    void (*ReleaseMapTypeInfo)(OrtMapTypeInfo* input);
    void (*ReleaseSequenceTypeInfo)(OrtSequenceTypeInfo* input);
    Status (*SessionEndProfiling)(OrtSession* session, OrtAllocator* allocator, char** out);
    // Slots 111 to 118 read a model's metadata and give it back; ort.cpp takes only the names and
    // shapes of the tensors.
    Status (*SessionGetModelMetadata)(const OrtSession* session, OrtModelMetadata** out);
    Status (*ModelMetadataGetProducerName)(const OrtModelMetadata* metadata, OrtAllocator* allocator, char** out);
    Status (*ModelMetadataGetGraphName)(const OrtModelMetadata* metadata, OrtAllocator* allocator, char** out);
    Status (*ModelMetadataGetDomain)(const OrtModelMetadata* metadata, OrtAllocator* allocator, char** out);
    Status (*ModelMetadataGetDescription)(const OrtModelMetadata* metadata, OrtAllocator* allocator, char** out);
    Status (*ModelMetadataLookupCustomMetadataMap)(const OrtModelMetadata* metadata, OrtAllocator* allocator,
                                                   const char* key, char** out);
    Status (*ModelMetadataGetVersion)(const OrtModelMetadata* metadata, int64_t* out);
    void (*ReleaseModelMetadata)(OrtModelMetadata* input);
    Status (*CreateEnvWithGlobalThreadPools)(OrtLoggingLevel level, const char* logid,
                                             const OrtThreadingOptions* options, OrtEnv** out);
    Status (*DisablePerSessionThreads)(OrtSessionOptions* options);
    Status (*CreateThreadingOptions)(OrtThreadingOptions** out);
    void (*ReleaseThreadingOptions)(OrtThreadingOptions* input);
    Status (*ModelMetadataGetCustomMetadataMapKeys)(const OrtModelMetadata* metadata, OrtAllocator* allocator,
                                                    char*** keys, int64_t* count);
    // Slot 124. Fixes a dimension that the model leaves open: a pair {"batch", 1} in
    // SessionOptions::freeDimensions sets the dimension named batch to 1. It acts on the options,
    // so it has to be called before the session is created.
    Status (*AddFreeDimensionOverrideByName)(OrtSessionOptions* options, const char* name, int64_t value);
    Status (*GetAvailableProviders)(char*** out, int* count);
    // The one release entry in this table that returns a status, so its result would need the same
    // handling as that of an ordinary call.
    Status (*ReleaseAvailableProviders)(char** providers, int count);
    Status (*GetStringTensorElementLength)(const OrtValue* value, size_t index, size_t* out);
    Status (*GetStringTensorElement)(const OrtValue* value, size_t length, size_t index, void* s);
    Status (*FillStringTensorElement)(OrtValue* value, const char* s, size_t index);
    // Slot 130. Keys and values are both text, even for switches: Session::create passes "0" to
    // turn off spinning, so that idle worker threads wait without using the processor.
    Status (*AddSessionConfigEntry)(OrtSessionOptions* options, const char* key, const char* value);
    Status (*CreateAllocator)(const OrtSession* session, const OrtMemoryInfo* info, OrtAllocator** out);
    void (*ReleaseAllocator)(OrtAllocator* input);
    Status (*RunWithBinding)(OrtSession* session, const OrtRunOptions* options, const OrtIoBinding* binding);
    Status (*CreateIoBinding)(OrtSession* session, OrtIoBinding** out);
    void (*ReleaseIoBinding)(OrtIoBinding* input);
    Status (*BindInput)(OrtIoBinding* binding, const char* name, const OrtValue* value);
    Status (*BindOutput)(OrtIoBinding* binding, const char* name, const OrtValue* value);
    Status (*BindOutputToDevice)(OrtIoBinding* binding, const char* name, const OrtMemoryInfo* info);
    Status (*GetBoundOutputNames)(const OrtIoBinding* binding, OrtAllocator* allocator, char** buffer,
                                  size_t** lengths, size_t* count);
    Status (*GetBoundOutputValues)(const OrtIoBinding* binding, OrtAllocator* allocator, OrtValue*** out,
                                   size_t* count);
    // This and the next entry return nothing although they release no handle, so the return type
    // has to be checked entry by entry and not guessed from the name.
    void (*ClearBoundInputs)(OrtIoBinding* binding);
    void (*ClearBoundOutputs)(OrtIoBinding* binding);
    Status (*TensorAt)(OrtValue* value, const int64_t* location, size_t count, void** out);
    Status (*CreateAndRegisterAllocator)(OrtEnv* env, const OrtMemoryInfo* info, const OrtArenaCfg* config);
    Status (*SetLanguageProjection)(const OrtEnv* env, OrtLanguageProjection projection);
    Status (*SessionGetProfilingStartTimeNs)(const OrtSession* session, uint64_t* out);
    Status (*SetGlobalIntraOpNumThreads)(OrtThreadingOptions* options, int threads);
    Status (*SetGlobalInterOpNumThreads)(OrtThreadingOptions* options, int threads);
    Status (*SetGlobalSpinControl)(OrtThreadingOptions* options, int allowSpinning);
    Status (*AddInitializer)(OrtSessionOptions* options, const char* name, const OrtValue* value);
    // Slot 151. A declaration spread over several lines is still one slot; count members, not
    // lines, when checking a place.
    Status (*CreateEnvWithCustomLoggerAndGlobalThreadPools)(OrtLoggingFunction function, void* param,
                                                            OrtLoggingLevel level, const char* logid,
                                                            const OrtThreadingOptions* options, OrtEnv** out);
    // Slot 152. Entries for hardware providers that ort.cpp never asks for keep their places on
    // every platform; putting one under an #ifdef would shift all that follow.
    Status (*SessionOptionsAppendExecutionProvider_CUDA)(OrtSessionOptions* options,
                                                         const OrtCUDAProviderOptions* provider);
    Status (*SessionOptionsAppendExecutionProvider_ROCM)(OrtSessionOptions* options,
                                                         const OrtROCMProviderOptions* provider);
    Status (*SessionOptionsAppendExecutionProvider_OpenVINO)(OrtSessionOptions* options,
                                                             const OrtOpenVINOProviderOptions* provider);
    Status (*SetGlobalDenormalAsZero)(OrtThreadingOptions* options);
    Status (*CreateArenaCfg)(size_t maxMemory, int extendStrategy, int initialChunkBytes, int maxDeadBytesPerChunk,
                             OrtArenaCfg** out);
    void (*ReleaseArenaCfg)(OrtArenaCfg* input);
    Status (*ModelMetadataGetGraphDescription)(const OrtModelMetadata* metadata, OrtAllocator* allocator, char** out);
    Status (*SessionOptionsAppendExecutionProvider_TensorRT)(OrtSessionOptions* options,
                                                             const OrtTensorRTProviderOptions* provider);
    Status (*SetCurrentGpuDeviceId)(int device);
    Status (*GetCurrentGpuDeviceId)(int* device);
    Status (*KernelInfoGetAttributeArray_float)(const OrtKernelInfo* info, const char* name, float* out,
                                                size_t* size);
    Status (*KernelInfoGetAttributeArray_int64)(const OrtKernelInfo* info, const char* name, int64_t* out,
                                                size_t* size);
    Status (*CreateArenaCfgV2)(const char* const* keys, const size_t* values, size_t count, OrtArenaCfg** out);
    Status (*AddRunConfigEntry)(OrtRunOptions* options, const char* key, const char* value);
    Status (*CreatePrepackedWeightsContainer)(OrtPrepackedWeightsContainer** out);
    void (*ReleasePrepackedWeightsContainer)(OrtPrepackedWeightsContainer* input);
    Status (*CreateSessionWithPrepackedWeightsContainer)(const OrtEnv* env, const Char* path,
                                                         const OrtSessionOptions* options,
                                                         OrtPrepackedWeightsContainer* container, OrtSession** out);
    // Slot 169. Like slot 8 but with a container before the out parameter. The two signatures
    // differ, so one cannot stand in for the other.
    Status (*CreateSessionFromArrayWithPrepackedWeightsContainer)(const OrtEnv* env, const void* data, size_t length,
                                                                  const OrtSessionOptions* options,
                                                                  OrtPrepackedWeightsContainer* container,
                                                                  OrtSession** out);
    Status (*SessionOptionsAppendExecutionProvider_TensorRT_V2)(OrtSessionOptions* options,
                                                                const OrtTensorRTProviderOptionsV2* provider);
    Status (*CreateTensorRTProviderOptions)(OrtTensorRTProviderOptionsV2** out);
    Status (*UpdateTensorRTProviderOptions)(OrtTensorRTProviderOptionsV2* provider, const char* const* keys,
                                            const char* const* values, size_t count);
    Status (*GetTensorRTProviderOptionsAsString)(const OrtTensorRTProviderOptionsV2* provider,
                                                 OrtAllocator* allocator, char** out);
    void (*ReleaseTensorRTProviderOptions)(OrtTensorRTProviderOptionsV2* input);
    Status (*EnableOrtCustomOps)(OrtSessionOptions* options);
    Status (*RegisterAllocator)(OrtEnv* env, OrtAllocator* allocator);
    Status (*UnregisterAllocator)(OrtEnv* env, const OrtMemoryInfo* info);
    Status (*IsSparseTensor)(const OrtValue* value, int* out);
    // Slots 179 to 191 handle sparse tensors; run() builds and reads dense ones only.
    Status (*CreateSparseTensorAsOrtValue)(OrtAllocator* allocator, const int64_t* denseShape, size_t shapeLength,
                                           ONNXTensorElementDataType type, OrtValue** out);
    Status (*FillSparseTensorCoo)(OrtValue* value, const OrtMemoryInfo* info, const int64_t* valuesShape,
                                  size_t valuesShapeLength, const void* values, const int64_t* indices,
                                  size_t indexCount);
    Status (*FillSparseTensorCsr)(OrtValue* value, const OrtMemoryInfo* info, const int64_t* valuesShape,
                                  size_t valuesShapeLength, const void* values, const int64_t* inner,
                                  size_t innerCount, const int64_t* outer, size_t outerCount);
    Status (*FillSparseTensorBlockSparse)(OrtValue* value, const OrtMemoryInfo* info, const int64_t* valuesShape,
                                          size_t valuesShapeLength, const void* values, const int64_t* indicesShape,
                                          size_t indicesShapeLength, const int32_t* indices);
    Status (*CreateSparseTensorWithValuesAsOrtValue)(const OrtMemoryInfo* info, void* data, const int64_t* denseShape,
                                                     size_t denseShapeLength, const int64_t* valuesShape,
                                                     size_t valuesShapeLength, ONNXTensorElementDataType type,
                                                     OrtValue** out);
    Status (*UseCooIndices)(OrtValue* value, int64_t* indices, size_t count);
    Status (*UseCsrIndices)(OrtValue* value, int64_t* inner, size_t innerCount, int64_t* outer, size_t outerCount);
    Status (*UseBlockSparseIndices)(OrtValue* value, const int64_t* indicesShape, size_t shapeLength,
                                    int32_t* indices);
    Status (*GetSparseTensorFormat)(const OrtValue* value, OrtSparseFormat* out);
    Status (*GetSparseTensorValuesTypeAndShape)(const OrtValue* value, OrtTensorTypeAndShapeInfo** out);
    Status (*GetSparseTensorValues)(const OrtValue* value, const void** out);
    Status (*GetSparseTensorIndicesTypeShape)(const OrtValue* value, OrtSparseIndicesFormat format,
                                              OrtTensorTypeAndShapeInfo** out);
    Status (*GetSparseTensorIndices)(const OrtValue* value, OrtSparseIndicesFormat format, size_t* count,
                                     const void** out);
    Status (*HasValue)(const OrtValue* value, int* out);
    Status (*KernelContext_GetGPUComputeStream)(const OrtKernelContext* context, void** out);
    Status (*GetTensorMemoryInfo)(const OrtValue* value, const OrtMemoryInfo** out);
    Status (*GetExecutionProviderApi)(const char* provider, uint32_t version, const void** out);
    // Slots 196 to 198 set thread hooks for one session's options, and the next three repeat them
    // in the same order for the global threading options.
    Status (*SessionOptionsSetCustomCreateThreadFn)(OrtSessionOptions* options, OrtCustomCreateThreadFn function);
    Status (*SessionOptionsSetCustomThreadCreationOptions)(OrtSessionOptions* options, void* creationOptions);
    Status (*SessionOptionsSetCustomJoinThreadFn)(OrtSessionOptions* options, OrtCustomJoinThreadFn function);
    Status (*SetGlobalCustomCreateThreadFn)(OrtThreadingOptions* options, OrtCustomCreateThreadFn function);
    Status (*SetGlobalCustomThreadCreationOptions)(OrtThreadingOptions* options, void* creationOptions);
    Status (*SetGlobalCustomJoinThreadFn)(OrtThreadingOptions* options, OrtCustomJoinThreadFn function);
    Status (*SynchronizeBoundInputs)(OrtIoBinding* binding);
    Status (*SynchronizeBoundOutputs)(OrtIoBinding* binding);
    // Slot 204, far from the first CUDA entry in slot 152: a newer form gets a place of its own
    // further down, and the old one keeps its slot.
    Status (*SessionOptionsAppendExecutionProvider_CUDA_V2)(OrtSessionOptions* options,
                                                            const OrtCUDAProviderOptionsV2* provider);
    Status (*CreateCUDAProviderOptions)(OrtCUDAProviderOptionsV2** out);
    Status (*UpdateCUDAProviderOptions)(OrtCUDAProviderOptionsV2* provider, const char* const* keys,
                                        const char* const* values, size_t count);
    Status (*GetCUDAProviderOptionsAsString)(const OrtCUDAProviderOptionsV2* provider, OrtAllocator* allocator,
                                             char** out);
    void (*ReleaseCUDAProviderOptions)(OrtCUDAProviderOptionsV2* input);
    Status (*SessionOptionsAppendExecutionProvider_MIGraphX)(OrtSessionOptions* options,
                                                             const OrtMIGraphXProviderOptions* provider);
    Status (*AddExternalInitializers)(OrtSessionOptions* options, const char* const* names,
                                      const OrtValue* const* values, size_t count);
    Status (*CreateOpAttr)(const char* name, const void* data, int length, OrtOpAttrType type, OrtOpAttr** out);
    void (*ReleaseOpAttr)(OrtOpAttr* input);
    // Slot 213. Three of its arrays come with separate counts: constraintCount covers both
    // constraint arrays, and attributeCount the attributes.
    Status (*CreateOp)(const OrtKernelInfo* info, const char* name, const char* domain, int version,
                       const char** constraintNames, const ONNXTensorElementDataType* constraintValues,
                       int constraintCount, const OrtOpAttr* const* attributes, int attributeCount, int inputCount,
                       int outputCount, OrtOp** out);
    Status (*InvokeOp)(const OrtKernelContext* context, const OrtOp* op, const OrtValue* const* inputs,
                       int inputCount, OrtValue* const* outputs, int outputCount);
    void (*ReleaseOp)(OrtOp* input);
    // Slot 216, the last of 217 entries. Keys and values run in parallel, and count is the number
    // of pairs: appendProvider() passes three keys, three values and 3. If the call fails for Core
    // ML, appendProvider() tries the library's separate export.
    Status (*SessionOptionsAppendExecutionProvider)(OrtSessionOptions* options, const char* provider,
                                                    const char* const* keys, const char* const* values,
                                                    size_t count);
};

// The places of a few entries in the runtime's numbering (first entry 0):
// a slip anywhere above moves them.
static_assert(offsetof(OrtApi, CreateSessionFromArray) == 8 * sizeof(void*));
// The checks also narrow down a mistake: if this one holds and the next fails, an entry was added
// or lost between slots 30 and 49.
static_assert(offsetof(OrtApi, SessionGetInputCount) == 30 * sizeof(void*));
static_assert(offsetof(OrtApi, CreateTensorWithDataAsOrtValue) == 49 * sizeof(void*));
// Byte 624 with 8-byte pointers. Writing the offset as a multiple of sizeof(void*) keeps the check
// valid for 4-byte pointers too.
static_assert(offsetof(OrtApi, GetAllocatorWithDefaultOptions) == 78 * sizeof(void*));
// Slot 92 is where the run of void release entries begins.
static_assert(offsetof(OrtApi, ReleaseEnv) == 92 * sizeof(void*));
static_assert(offsetof(OrtApi, AddFreeDimensionOverrideByName) == 124 * sizeof(void*));
// Only six places after the previous check, so both of the option entries used by Session::create
// are pinned directly.
static_assert(offsetof(OrtApi, AddSessionConfigEntry) == 130 * sizeof(void*));
// Pins the end of the table and with it the total count. Two entries swapped between checked
// places, or a wrong parameter type, would still pass, so compare order and signatures by hand
// when editing.
static_assert(offsetof(OrtApi, SessionOptionsAppendExecutionProvider) == 216 * sizeof(void*));

// The library's own Core ML entry (exported by builds with Core ML).
using AppendCoreMLFn = Status (*)(OrtSessionOptions* options, uint32_t flags);

} // namespace tolv::vision::ort::abi
