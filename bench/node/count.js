// Counts the entries of a playlist file with iptv-playlist-parser, as velmo-tool parse --count does.
const fs = require('fs');
const parser = require('iptv-playlist-parser');

const text = fs.readFileSync(process.argv[2], 'utf8');
const result = parser.parse(text);
process.stdout.write(String(result.items.length) + '\n');
