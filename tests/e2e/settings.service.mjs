// The gift-code service of the settings walk: a small HTTPS server on 127.0.0.1 with a
// certificate made for this run only. It checks the form and its signature like the real
// service and redeems one code. Before the game starts, it points the game at itself through
// the game's settings file (the service's host and the certificate to trust).
//
//   node settings.service.mjs <walk folder>     (run.sh starts it; it writes <folder>/service.ready)
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import https from 'node:https';
import path from 'node:path';

const [dir] = process.argv.slice(2);
const cert = path.join(dir, 'service-cert.pem');
const key = path.join(dir, 'service-key.pem');
execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes',
  '-keyout', key, '-out', cert, '-days', '1', '-subj', '/CN=seasons gift-code test',
  '-addext', 'subjectAltName=IP:127.0.0.1,DNS:localhost',
  '-addext', 'basicConstraints=critical,CA:TRUE'], { stdio: 'ignore' });

export const GOOD_CODE = 'SEASONS2026';

const server = https.createServer({ key: fs.readFileSync(key), cert: fs.readFileSync(cert) }, (req, res) => {
  let body = '';
  req.on('data', (chunk) => { body += chunk; });
  req.on('end', () => {
    const form = new URLSearchParams(body);
    const answer = (status, doc) => {
      res.writeHead(status, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify(doc));
    };
    const order = [...form.keys()].join(',');
    const sign = crypto.createHash('sha1')
      .update(`${form.get('timestamp')}${form.get('nonce_str')}${form.get('client_id')}`).digest('hex');
    if (req.url !== '/api/v1.0/cdk/game/submit-simple' ||
        order !== 'client_id,gift_code,character_id,nonce_str,timestamp,sign') {
      answer(400, { error: 'form', message: `unexpected request ${req.url} ${order}` });
    } else if (form.get('sign') !== sign) {
      answer(401, { error: 'sign', message: 'bad signature' });
    } else if (form.get('gift_code') !== GOOD_CODE) {
      answer(400, { error: 'unknown', message: 'This code does not exist.' });
    } else {
      answer(200, {
        activity_id: 'walk', nonce_str: form.get('nonce_str'), timestamp: Number(form.get('timestamp')),
        content: { name: 'Wood', number: 5 },
        content_obj: [{ name: 'Wood', number: 5 }, { name: 'Rope', number: 2 }, { name: 'No such thing', number: 1 }],
        error: 0, success: true,
      });
    }
  });
});

server.listen(0, '127.0.0.1', () => {
  const { port } = server.address();
  const data = path.join(dir, 'data');
  fs.mkdirSync(data, { recursive: true });
  fs.writeFileSync(path.join(data, 'settings.json'), JSON.stringify({
    giftCodeHost: { s: `127.0.0.1:${port}` },
    giftCodeCaFile: { s: cert },
  }));
  fs.writeFileSync(path.join(dir, 'service.ready'), String(port));
});
