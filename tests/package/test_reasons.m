## Every reason of an identifier dagkernels:<function>:<reason> is listed once in dagk.reasons,
## and every listed one is used: the package's dagk.fail calls (outside test blocks) and the
## plug-ins' dagk::fail calls are scanned. A call whose reason is not written out is named too.

%!function used = scan (files, pattern, skipTests)
%!  used = struct ("reason", {}, "where", {});
%!  for k = 1:numel (files)
%!    lines = strsplit (fileread (files{k}), "\n");
%!    if (skipTests)
%!      lines = lines(cellfun (@(l) ! strncmp (strtrim (l), "%!", 2), lines));
%!    endif
%!    hits = regexp (strjoin (lines, "\n"), pattern, "tokens");
%!    for h = hits
%!      used(end+1) = struct ("reason", h{1}{1}, "where", files{k});
%!    endfor
%!  endfor
%!endfunction

%!test
%! root = getenv ("DAGK_SOURCE_DIR");
%! [package, plugins] = dagk.reasons ();
%! files = [glob(fullfile (root, "inst", "*", "*.m")); glob(fullfile (root, "inst", "*", "+*", "*.m"));
%!          glob(fullfile (root, "inst", "*.m"))];
%! files(! cellfun ("isempty", regexp (files, "fail\\.m$"))) = [];
%! used = scan (files, 'dagk\.fail\s*\(\s*[^,()]+,\s*("[a-z0-9_]*"|[A-Za-z]\w*)', true);
%! reasons = strrep ({used.reason}, '"', "");
%! written = ! cellfun ("isempty", regexp ({used.reason}, '^"'));
%! assert (all (written), "a reason not written out: %s in %s",
%!         strjoin ({used(! written).reason}, ", "), strjoin ({used(! written).where}, ", "));
%! unlisted = setdiff (reasons, package(:, 1));
%! assert (isempty (unlisted), "reasons used but not in dagk.reasons: %s", strjoin (unlisted, ", "));
%! unused = setdiff (package(:, 1), reasons);
%! assert (isempty (unused), "reasons in dagk.reasons that no function uses: %s",
%!         strjoin (unused, ", "));

%!test
%! root = getenv ("DAGK_SOURCE_DIR");
%! [~, plugins] = dagk.reasons ();
%! files = {};
%! for d = {"host", "arrays", "counttree", "graph", "ordersums", "scores"}
%!   files = [files; glob(fullfile (root, d{1}, "**.cpp")); glob(fullfile (root, d{1}, "*.h"));
%!            glob(fullfile (root, d{1}, "*", "*.cpp")); glob(fullfile (root, d{1}, "*", "*.h"))];
%! endfor
%! files = unique (files);
%! assert (numel (files) > 5);
%! used = scan (files, '\<failf?\s*\(\s*"([a-z0-9_]+)"', false);
%! reasons = unique ({used.reason});
%! unlisted = setdiff (reasons, plugins(:, 1));
%! assert (isempty (unlisted), "plug-in reasons not in dagk.reasons: %s", strjoin (unlisted, ", "));
%! unused = setdiff (plugins(:, 1), reasons);
%! assert (isempty (unused), "plug-in reasons in dagk.reasons that no plug-in uses: %s",
%!         strjoin (unused, ", "));
