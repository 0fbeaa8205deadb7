// The course bundle that `course web` writes: every file of the course in one file,
//   course-bundle 1\n
//   then for each file: SIZE PATH\n, SIZE bytes, \n
// with PATH relative to the course's folder. Unpacked into the player's file system
// under /course before the player starts.
export function unpackBundle(bytes, FS, root) {
  const text = new TextDecoder();
  let at = 0;
  const line = () => {
    const end = bytes.indexOf(10, at);
    if (end < 0) throw new Error('the course bundle is cut short');
    const value = text.decode(bytes.subarray(at, end));
    at = end + 1;
    return value;
  };
  if (line() !== 'course-bundle 1') throw new Error('this is not a course bundle of a known version');
  while (at < bytes.length) {
    const [, size, path] = /^(\d+) (.+)$/.exec(line()) || [];
    if (!path || path.split('/').some((part) => part === '..' || part === '') || at + Number(size) > bytes.length)
      throw new Error('the course bundle is damaged');
    const file = `${root}/${path}`;
    FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
    FS.writeFile(file, bytes.subarray(at, at + Number(size)));
    at += Number(size) + 1;
  }
}
