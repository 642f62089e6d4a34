// Shortens the page's script in place: local names and what the compressor can fold. Names at
// the top level stay as they are, as the page's markup and the tests call them by name.
//   node minify-script.js starchart.js      (NODE_PATH must find Debian's terser)
'use strict';
const fs = require('fs');
const { minify } = require('terser');

const file = process.argv[2];
minify(fs.readFileSync(file, 'utf8'), { compress: { passes: 2 }, mangle: true }).then(
  (result) => fs.writeFileSync(file, result.code),
  (error) => {
    console.error(`${file}: ${error.message}`);
    process.exit(1);
  });
