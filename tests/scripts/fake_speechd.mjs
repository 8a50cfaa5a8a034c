// A speech-dispatcher stand-in for the window tests: answers the SSIP text protocol on a Unix
// socket and writes every message it was asked to speak to a file, one line each.
//   node fake_speechd.mjs SOCKET OUT
import fs from 'node:fs';
import net from 'node:net';

const [socketPath, outPath] = process.argv.slice(2);
if (!socketPath || !outPath) {
  console.error('usage: node fake_speechd.mjs SOCKET OUT');
  process.exit(2);
}
try { fs.unlinkSync(socketPath); } catch (e) {}
fs.writeFileSync(outPath, '');

const server = net.createServer((client) => {
  let buffer = '';
  let data = null;  // the lines of a message being received, after SPEAK
  client.on('data', (chunk) => {
    buffer += chunk.toString('utf8');
    let end;
    while ((end = buffer.indexOf('\r\n')) >= 0) {
      let line = buffer.slice(0, end);
      buffer = buffer.slice(end + 2);
      if (data) {
        if (line === '.') {
          fs.appendFileSync(outPath, data.join(' ') + '\n');
          data = null;
          client.write('225-1\r\n225 OK MESSAGE QUEUED\r\n');
        } else {
          data.push(line.startsWith('..') ? line.slice(1) : line);
        }
        continue;
      }
      const command = line.toUpperCase();
      if (command === 'SPEAK') {
        data = [];
        client.write('230 OK RECEIVING DATA\r\n');
      } else if (command.startsWith('CANCEL')) {
        client.write('213 OK CANCELED\r\n');
      } else if (command === 'QUIT') {
        client.end('231 HAPPY HACKING\r\n');
      } else {
        client.write('200 OK\r\n');
      }
    }
  });
  client.on('error', () => {});
});
server.listen(socketPath, () => fs.writeFileSync(outPath + '.ready', ''));
process.on('SIGTERM', () => { server.close(); process.exit(0); });
