// Before the earlier-saves walk starts its game, this plays the part of the sessions before it:
// it starts the game on the walk's data folder, saves slot 2 three times (day 12, day 20,
// day 30, each brought in as an archive text) and closes the game again, so the walk's game
// opens on a slot with two earlier saves.
//
//   node earlier.service.mjs <walk folder>     (run.sh starts it; it writes <folder>/service.ready)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const [dir] = process.argv.slice(2);
const exe = process.env.SEASONS_EXE;
if (!exe) {
  console.error('earlier.service: SEASONS_EXE is not set (run.sh sets it)');
  process.exit(2);
}

const game = spawn(exe, ['--no-browser', '--manual-clock', '--seed', '20261223',
  '--data-dir', path.join(dir, 'data'), '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve, reject) => {
  let out = '';
  game.stdout.on('data', (chunk) => {
    out += chunk;
    const m = out.match(/Seasons is running at (\S+)/);
    if (m) resolve(new URL(m[1]));
  });
  game.on('exit', (code) => reject(new Error(`the game stopped (${code})`)));
});

function post(urlPath, body) {
  const text = JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = http.request({
      host: address.hostname, port: address.port, method: 'POST', path: urlPath,
      headers: {
        'X-Seasons-Token': address.searchParams.get('token'), 'Content-Type': 'application/json',
        'Content-Length': Buffer.byteLength(text),
      },
    }, (res) => {
      let answer = '';
      res.on('data', (c) => { answer += c; });
      res.on('end', () => (res.statusCode === 200 ? resolve(answer)
        : reject(new Error(`${urlPath}: ${res.statusCode} ${answer}`))));
    });
    req.on('error', reject);
    req.end(text);
  });
}

await post('/api/advance', { seconds: 2 });
for (const [day, wood] of [[12, 3], [20, 7], [30, 11]]) {
  await post('/api/archive', {
    slot: 1, text: `time#${day},9.5,0&bag#axe:1,wood:${wood},&event#guide,&`,
  });
}
const stopped = new Promise((resolve) => game.on('exit', resolve));
game.kill('SIGTERM');
await stopped;
fs.writeFileSync(path.join(dir, 'service.ready'), 'ready\n');
