## The modules' run paths hold $ORIGIN (for the shared kernel library beside them) and Octave's
## own library folder, and nothing else: no folder of the build tree, which pkg install deletes
## after it copies the modules out of it.

%!testif ; ! isempty (file_in_path (getenv ("PATH"), "readelf"))
%! mexDir = getenv ("DAGK_MEX_DIR");
%! files = [glob(fullfile (mexDir, "*.mex")); glob(fullfile (mexDir, "*.so"))];
%! assert (! isempty (files));
%! allowed = {"$ORIGIN", strtrim(nthargout (2, @system, "mkoctfile -p OCTLIBDIR"))};
%! problems = {};
%! for i = 1:numel (files)
%!   [status, out] = system (sprintf ("readelf -d '%s'", files{i}));
%!   assert (status, 0, out);
%!   for p = regexp (out, '(?:RUNPATH|RPATH)\)[^\[]*\[([^\]]*)\]', "tokens")
%!     extra = setdiff (strsplit (p{1}{1}, ":"), allowed);
%!     if (! isempty (extra))
%!       problems{end+1} = sprintf ("%s: %s", files{i}, strjoin (extra, ":"));
%!     endif
%!   endfor
%! endfor
%! assert (isempty (problems), ["run paths outside the module's folder: " strjoin(problems, "; ")]);
