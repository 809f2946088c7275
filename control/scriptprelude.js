// The objects scripts are written against, over the native script object
// "__tolv". Evaluated before every JavaScript script.
var __tolvText = function (v) {
    return (v === undefined || v === null) ? "" : String(v);
};

var API = {
    Function: function (name, input, value, duration, selectedName, selectedIndex) {
        if (typeof input === "object" && input !== null) {
            if (input.Key !== undefined) {
                input = input.Key;
            } else {
                var o = input;
                input = o.Input;
                value = o.Value;
                duration = o.Duration;
                selectedName = o.SelectedName;
                selectedIndex = o.SelectedIndex;
            }
        }
        return __tolv.call(__tolvText(name), __tolvText(input), __tolvText(value), __tolvText(duration),
                           __tolvText(selectedName), __tolvText(selectedIndex));
    },
    XML: function () { return __tolv.xml(); },
    ReplayXML: function () { return ""; },
    ReplayEventsXML: function () { return ""; }
};

var Console = {
    WriteLine: function (t) { __tolv.writeLine(String(t)); }
};

var console = {
    log: function () {
        var parts = [];
        for (var i = 0; i < arguments.length; ++i)
            parts.push(String(arguments[i]));
        __tolv.writeLine(parts.join(" "));
    }
};

var Sleep = function (ms) {
    var n = Number(ms);
    __tolv.sleep(isNaN(n) ? 0 : n);
};

var __tolvInput = function (key) {
    if (!key)
        return null;
    return {
        Key: key,
        get Title() { return __tolv.inputInfo(key, "title"); },
        get Number() { return Number(__tolv.inputInfo(key, "number")); },
        get State() { return __tolv.inputInfo(key, "state"); },
        Function: function (name, value, duration, selectedName, selectedIndex) {
            return API.Function(name, key, value, duration, selectedName, selectedIndex);
        },
        Text: function (field, v) {
            if (arguments.length >= 2)
                return API.Function("SetText", key, v, undefined, field);
            return __tolv.inputText(key, String(field));
        },
        WaitForCompletion: function (t) {
            return __tolv.waitForCompletion(key, t === undefined ? -1 : Number(t));
        }
    };
};

var Input = {
    Find: function (spec) { return __tolvInput(__tolv.findInput(String(spec))); },
    Preview: function () { return __tolvInput(__tolv.findInput("0")); },
    Output: function () { return __tolvInput(__tolv.findInput("-1")); }
};

var Overlay = {
    Find: function (n) {
        var channel = Number(n);
        return {
            In: function (input) { return API.Function("OverlayInput" + channel + "In", input); },
            Out: function () { return API.Function("OverlayInput" + channel + "Out"); },
            Off: function () { return API.Function("OverlayInput" + channel + "Off"); }
        };
    }
};
