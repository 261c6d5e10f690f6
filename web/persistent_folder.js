// SPDX-License-Identifier: MIT
// The player's files in a browser page: the program's persistent data lives in IndexedDB. The
// folder is mounted (IDBFS) and read in before the program starts, and written back after every
// change the program makes in it: a file written and closed, a rename (the game's atomic writes
// end with one), a removal. Linked with --pre-js and -lidbfs.js.
//
// XDG_DATA_HOME points at the folder, where the game keeps its persistent folder by default.
// Module.persistentFolder names another mount point. Module.persistentSyncs counts the finished
// write-backs (tests wait on it); a failed one is said on the console and tried again with the next.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = Module.persistentFolder || '/persistent';
  ENV.XDG_DATA_HOME = folder;
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  Module.persistentSyncs = 0;

  var inFolder = function (path) {
    return typeof path === 'string' && (path === folder || path.indexOf(folder + '/') === 0);
  };
  var syncing = false, again = false, queued = false;
  var writeBack = function () {
    queued = false;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('The persistent folder could not be saved: ' + err);
      else Module.persistentSyncs++;
      if (again) { again = false; writeBack(); }
    });
  };
  // Changes of one call of the program's, batched into one write-back.
  var changed = function (path) {
    if (!inFolder(path) || queued) return;
    queued = true;
    setTimeout(writeBack, 0);
  };
  var wrap = function (name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  };
  wrap('close', function (stream) {
    // Only streams opened for writing change anything (O_WRONLY 1, O_RDWR 2).
    return stream && (stream.flags & 3) ? stream.path : null;
  });
  wrap('rename', function (from, to) { return inFolder(from) ? from : to; });
  wrap('unlink', function (path) { return path; });
  wrap('rmdir', function (path) { return path; });

  addRunDependency('persistent-folder');
  FS.syncfs(true, function (err) {
    if (err) console.warn('The persistent folder could not be read: ' + err);
    removeRunDependency('persistent-folder');
  });
});
