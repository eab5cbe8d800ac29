## Every function of the package keeps test blocks for its main paths and refusals, so that
## `test <function>` works wherever the package is on the path (an internal, in +dagk or in a
## part's own namespace, by its file): each
## function file of inst/ is run here by Octave's own `test`, and a file without blocks or with a
## failing block fails this test, named.

%!test
%! inst = fullfile (getenv ("DAGK_SOURCE_DIR"), "inst");
%! files = [glob(fullfile (inst, "*", "*.m")); glob(fullfile (inst, "*", "+*", "*.m"))];
%! assert (numel (files) > 10);
%! bad = {};
%! for k = 1:numel (files)
%!   [folder, name] = fileparts (files{k});
%!   if (any (folder == "+"))
%!     target = files{k};                 # a namespace function: test takes its file
%!   else
%!     target = name;
%!     assert (strcmp (which (name), files{k}), "%s answers from %s", name, which (name));
%!   endif
%!   [pass, total] = test (target, "quiet", stdout);
%!   if (total == 0)
%!     bad{end+1} = sprintf ("%s: no test blocks", files{k}(numel (inst) + 2:end));
%!   elseif (pass != total)
%!     bad{end+1} = sprintf ("%s: %d of %d blocks failed", files{k}(numel (inst) + 2:end),
%!                           total - pass, total);
%!   endif
%! endfor
%! assert (isempty (bad), "%s", strjoin (bad, "\n"));
