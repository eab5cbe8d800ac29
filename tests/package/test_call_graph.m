## The package's parts own their internals, and calls run one way. Read as text, the function
## files of inst/ give a call graph: public functions (inst/<part>/*.m), the internals that two or
## more parts share (inst/+dagk/*.m, called as dagk.<name>) and each part's own internals
## (inst/<part>/+<part>/*.m, called as <part>.<name>). No internal calls a public function; no
## functions call each other in a circle; a shared internal serves two or more parts, and a
## part's internal serves that part alone.

%!function body = code_of (file)
%!  ## The file's code without its comments, test blocks and string contents.
%!  lines = strsplit (fileread (file), "\n");
%!  keep = ! cellfun (@(l) ! isempty (regexp (l, '^\s*(%|#)', "once")), lines);
%!  body = strjoin (lines(keep), "\n");
%!  body = regexprep (body, '"([^"\\\n]|\\.)*"', '""');
%!  body = regexprep (body, '(?<![\w\)\]\}''.])''[^''\n]*''', "''");
%!  body = regexprep (body, '(%|#)[^\n]*', "");
%!endfunction
%!
%!function F = package_functions (inst)
%!  F = struct ("key", {}, "part", {}, "kind", {}, "file", {}, "pattern", {});
%!  parts = dir (inst);
%!  parts = {parts([parts.isdir] & ! ismember ({parts.name}, {".", ".."})).name};
%!  for p = parts
%!    folder = fullfile (inst, p{1});
%!    if (p{1}(1) == "+")
%!      ns = p{1}(2:end);
%!      F = add (F, fullfile (folder, "*.m"), "", "shared", ns);
%!      continue;
%!    endif
%!    F = add (F, fullfile (folder, "*.m"), p{1}, "public", "");
%!    sub = dir (fullfile (folder, "+*"));
%!    for s = {sub([sub.isdir]).name}
%!      F = add (F, fullfile (folder, s{1}, "*.m"), p{1}, "internal", s{1}(2:end));
%!    endfor
%!  endfor
%!endfunction
%!
%!function F = add (F, pattern, part, kind, ns)
%!    for f = glob (pattern)'
%!      [~, name] = fileparts (f{1});
%!      if (isempty (ns))
%!        key = name;
%!        pat = ['(?<![\w.])' name '\>'];
%!      else
%!        key = [ns "." name];
%!        pat = ['(?<![\w.])' ns '\.' name '\>'];
%!      endif
%!      F(end+1) = struct ("key", key, "part", part, "kind", kind, "file", f{1}, "pattern", pat);
%!    endfor
%!endfunction
%!
%!function E = call_matrix (F)
%!  n = numel (F);
%!  E = false (n);
%!  for a = 1:n
%!    body = code_of (F(a).file);
%!    for b = [1:a-1, a+1:n]
%!      E(a, b) = ! isempty (regexp (body, F(b).pattern, "once"));
%!    endfor
%!  endfor
%!endfunction

%!test
%! inst = fullfile (getenv ("DAGK_SOURCE_DIR"), "inst");
%! F = package_functions (inst);
%! assert (numel (F) > 20);
%! E = call_matrix (F);
%! keys = {F.key};
%! isPublic = strcmp ({F.kind}, "public");
%! bad = {};
%! ## Internals call down only.
%! [a, b] = find (E & ! isPublic' & isPublic);
%! for k = 1:numel (a)
%!   bad{end+1} = sprintf ("%s calls up into the public %s", keys{a(k)}, keys{b(k)});
%! endfor
%! ## No circles: the reachability of the call graph has an empty diagonal.
%! R = E;
%! do
%!   before = nnz (R);
%!   R = R | (double (R) * double (R) > 0);
%! until (nnz (R) == before)
%! for a = find (diag (R))'
%!   bad{end+1} = sprintf ("%s calls itself through %s", keys{a},
%!                         strjoin (keys(R(a, :) & R(:, a)' & (1:numel (F)) != a), ", "));
%! endfor
%! ## Each internal's users, through other internals: the parts of the public functions that
%! ## reach it.
%! for b = find (! isPublic)
%!   users = unique ({F(R(:, b)' & isPublic).part});
%!   switch (F(b).kind)
%!     case "shared"
%!       ## The list of the reasons of identifiers is read by the tests, not by a function.
%!       if (numel (users) < 2 && ! strcmp (keys{b}, "dagk.reasons"))
%!         bad{end+1} = sprintf ("%s is shared but serves only %s", keys{b},
%!                               strjoin ([users, {"no part"}](1), ""));
%!       endif
%!     case "internal"
%!       others = setdiff (users, {F(b).part});
%!       if (! isempty (others))
%!         bad{end+1} = sprintf ("%s belongs to %s but serves %s too", keys{b}, F(b).part,
%!                               strjoin (others, ", "));
%!       endif
%!   endswitch
%! endfor
%! assert (isempty (bad), "%s", strjoin (bad, "\n"));
