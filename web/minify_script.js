// Shrinks the page's script in place with Debian's terser (node-terser): emscripten leaves its
// runtime's local names whole and its dead branches in when it is built without Closure.
// Names at the top level stay as they are, since the page's start-up code and the tests reach
// the runtime through them (Module, HEAP8, FS).
//   node minify_script.js SCRIPT.js      (NODE_PATH must hold /usr/share/nodejs)
"use strict";
const fs = require("fs");
const { minify } = require("terser");

const [path] = process.argv.slice(2);
if (!path) {
  console.error("usage: node minify_script.js SCRIPT.js");
  process.exit(2);
}
minify(fs.readFileSync(path, "utf8"), { compress: {}, mangle: true, format: { comments: false } })
  .then((result) => fs.writeFileSync(path, result.code))
  .catch((error) => {
    console.error("minify_script: " + path + ": " + error.message);
    process.exit(1);
  });
