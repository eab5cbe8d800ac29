## The README's MATLAB recipe, run as written in the package's sources with a stand-in for
## MATLAB's mex (tests/package/mex, which builds with mkoctfile): it builds every plug-in of the
## list with its help and the shared count-tree library, and the modules answer. The stand-in
## compiles a kernel source that the recipe names for several modules once (DAGK_MEX_CACHE).

%!test
%! source = getenv ("DAGK_SOURCE_DIR");
%! text = fileread (fullfile (source, "README.md"));
%! block = regexp (text, '<!-- mex recipe: [^\n]*-->\n```sh\n(.*?)```\n', "tokens", "once");
%! assert (! isempty (block), "README.md has no recipe between the markers");
%! scratch = tempname ();
%! mkdir (scratch);
%! saved = {getenv("LD_PRELOAD"), getenv("PATH"), getenv("DAGK_MEX_CACHE")};
%! ## The compilers need no sanitizer runtime, even when one is preloaded into this host.
%! unsetenv ("LD_PRELOAD");
%! setenv ("PATH", [fullfile(source, "tests", "package") pathsep() saved{2}]);
%! setenv ("DAGK_MEX_CACHE", fullfile (scratch, "objects"));
%! mexDir = getenv ("DAGK_MEX_DIR");
%! unwind_protect
%!   [status, out] = system (sprintf ("'%s/tools/make-package' '%s' 2>&1", source, scratch));
%!   assert (status == 0, "%s", out);
%!   [status, out] = system (sprintf ("tar -xzf '%s' -C '%s' 2>&1", strtrim (out), scratch));
%!   assert (status == 0, "%s", out);
%!   src = fullfile (scratch, "dagkernels", "src");
%!   fid = fopen (fullfile (src, "recipe.sh"), "w");
%!   fputs (fid, block{1});
%!   fclose (fid);
%!   [status, out] = system (sprintf ("cd '%s' && bash -e recipe.sh 2>&1", src));
%!   assert (status == 0, "%s", out);
%!   built = fullfile (src, "mex");
%!   assert (isfile (fullfile (built, "libdagk_counttree_handles.so")));
%!   names = plugin_names ();
%!   for i = 1:numel (names)
%!     assert (isfile (fullfile (built, [names{i} ".mex"])), names{i});
%!     assert (isfile (fullfile (built, [names{i} ".m"])), names{i});
%!   endfor
%!   ## Only the recipe's modules may answer; the handle table is found through the run path.
%!   rmpath (mexDir);
%!   addpath (built);
%!   assert (strncmp (which ("growCountTree"), built, numel (built)));
%!   h = growCountTree ([1 1; 1 2; 2 2], [2 2]);
%!   assert (queryCountTree (h, [1 2], [2 2]), [1 1; 0 1]);
%!   assert (pairLogSum (0, 0), log (2));
%!   assert (logGammaFn ([1 2 3]), [0 0 log(2)], 4 * eps);
%!   assert (double (graphToText ([0 1; 0 0])), 65);
%! unwind_protect_cleanup
%!   clear growCountTree queryCountTree pairLogSum logGammaFn graphToText
%!   rmpath (fullfile (scratch, "dagkernels", "src", "mex"));
%!   addpath (mexDir);
%!   setenv ("PATH", saved{2});
%!   setenv ("DAGK_MEX_CACHE", saved{3});
%!   if (! isempty (saved{1}))
%!     setenv ("LD_PRELOAD", saved{1});
%!   endif
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (scratch, "s");
%! end_unwind_protect
