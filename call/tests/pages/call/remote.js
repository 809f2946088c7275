console.log("{{APP}}");
