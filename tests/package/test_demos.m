## Every public function of the package shows itself in a demo: `demo <function>` runs, in a
## scratch folder that is also the temporary folder, and leaves it as it found it (no files
## behind, in the working folder or among the temporary files), with figures kept off screen.

%!test
%! inst = fullfile (getenv ("DAGK_SOURCE_DIR"), "inst");
%! files = glob (fullfile (inst, "*", "*.m"));
%! files = files(cellfun (@isempty, strfind (files, [filesep "+"])));
%! assert (numel (files) > 10);
%! scratch = tempname ();
%! mkdir (scratch);
%! here = pwd ();
%! oldTmp = getenv ("TMPDIR");
%! set (0, "defaultfigurevisible", "off");
%! bad = {};
%! unwind_protect
%!   cd (scratch);
%!   setenv ("TMPDIR", scratch);
%!   for k = 1:numel (files)
%!     [~, name] = fileparts (files{k});
%!     [~, idx] = test (name, "grabdemo");
%!     if (numel (idx) < 2)
%!       bad{end+1} = sprintf ("%s: no demo", name);
%!       continue;
%!     endif
%!     for d = 1:numel (idx) - 1
%!       ## demo reports a failing block in its output rather than by an error.
%!       out = evalc (sprintf ("demo ('%s', %d)", name, d));
%!       close all;
%!       if (! isempty (strfind (out, sprintf ("example %d: failed", d))))
%!         bad{end+1} = sprintf ("%s demo %d failed:\n%s", name, d, out);
%!       endif
%!     endfor
%!     left = dir (scratch);
%!     left = {left(! ismember ({left.name}, {".", ".."})).name};
%!     if (! isempty (left))
%!       bad{end+1} = sprintf ("%s: left %s", name, strjoin (left, ", "));
%!       cellfun (@(f) delete (fullfile (scratch, f)), left);
%!     endif
%!   endfor
%! unwind_protect_cleanup
%!   cd (here);
%!   setenv ("TMPDIR", oldTmp);
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (scratch, "s");
%! end_unwind_protect
%! assert (isempty (bad), "%s", strjoin (bad, "\n"));
