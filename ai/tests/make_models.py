#!/usr/bin/env python3
"""Writes the small stand-in models the vision tests and the benchmark run
through ONNX Runtime, with the inputs and outputs of the built-in ones:

- person.onnx: "images" float32 [1, 3, 416, 416] to "output" [1, 3549, 85];
  the output is the first 3549 x 85 values of the input, divided by 255.
- face.onnx: "input" float32 [1, 3, "height", "width"] to the twelve outputs
  "cls_8" ... "kps_32" of [1, n, k] for the 640 x 384 grids of strides 8, 16
  and 32 (k = 1, 1, 4, 10); each is the first n x k values of the input,
  divided by 255.
- twoinputs.onnx: "a" + "b" to "sum", all float32 [1, 4].

Usage: make_models.py OUTPUT_FOLDER
"""
import os
import sys

import onnx
from onnx import TensorProto, helper

OPSET = 13


def const_ints(name, values):
    return helper.make_node("Constant", [], [name], value=helper.make_tensor(
        name + "_value", TensorProto.INT64, [len(values)], values))


def first_values(prefix, flat, count, shape, nodes):
    """Nodes making `shape` out of the first `count` values of `flat` / 255."""
    nodes += [
        const_ints(prefix + "_starts", [0]),
        const_ints(prefix + "_ends", [count]),
        const_ints(prefix + "_axes", [1]),
        const_ints(prefix + "_shape", shape),
        helper.make_node("Slice", [flat, prefix + "_starts", prefix + "_ends", prefix + "_axes"],
                         [prefix + "_slice"]),
        helper.make_node("Mul", [prefix + "_slice", "inv255"], [prefix + "_scaled"]),
        helper.make_node("Reshape", [prefix + "_scaled", prefix + "_shape"], [prefix]),
    ]


def flatten(input_name, nodes):
    nodes += [
        const_ints("flat_shape", [1, -1]),
        helper.make_node("Reshape", [input_name, "flat_shape"], ["flat"]),
        helper.make_node("Constant", [], ["inv255"], value=helper.make_tensor(
            "inv255_value", TensorProto.FLOAT, [], [1.0 / 255.0])),
    ]


def save(graph, path):
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", OPSET)],
                              producer_name="zevo-tests")
    model.ir_version = 7
    onnx.checker.check_model(model)
    onnx.save(model, path)


def person(path):
    nodes = []
    flatten("images", nodes)
    first_values("output", "flat", 3549 * 85, [1, 3549, 85], nodes)
    graph = helper.make_graph(
        nodes, "person",
        [helper.make_tensor_value_info("images", TensorProto.FLOAT, [1, 3, 416, 416])],
        [helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, 3549, 85])])
    save(graph, path)


def face(path):
    nodes = []
    flatten("input", nodes)
    outputs = []
    for kind, width in (("cls", 1), ("obj", 1), ("bbox", 4), ("kps", 10)):
        for stride in (8, 16, 32):
            n = (640 // stride) * (384 // stride)
            name = "%s_%d" % (kind, stride)
            first_values(name, "flat", n * width, [1, n, width], nodes)
            outputs.append(helper.make_tensor_value_info(name, TensorProto.FLOAT, [1, n, width]))
    # The model's own order: every cls, then every obj, bbox and kps.
    graph = helper.make_graph(
        nodes, "face",
        [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, "height", "width"])],
        outputs)
    save(graph, path)


def two_inputs(path):
    graph = helper.make_graph(
        [helper.make_node("Add", ["a", "b"], ["sum"])], "two",
        [helper.make_tensor_value_info("a", TensorProto.FLOAT, [1, 4]),
         helper.make_tensor_value_info("b", TensorProto.FLOAT, [1, 4])],
        [helper.make_tensor_value_info("sum", TensorProto.FLOAT, [1, 4])])
    save(graph, path)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    person(os.path.join(folder, "person.onnx"))
    face(os.path.join(folder, "face.onnx"))
    two_inputs(os.path.join(folder, "twoinputs.onnx"))


if __name__ == "__main__":
    main()
