## Every plug-in of the list loads from the output folder and answers one call whose result is
## known by hand.

%!## Calls written without a blank before their parentheses: in a cell literal a blank splits
%!## a call into two elements.
%!function out = after_barrier ()
%!  mpiBarrier ();
%!  out = [];
%!endfunction

%!function out = smoke_calls ()
%!  chain = [0 1 0; 0 0 1; 0 0 0];          # 1 -> 2 -> 3
%!  alpha = [0 2; NaN 3; 1 NaN; NaN NaN];
%!  T.CPT = sparse ((1:6)');
%!  T.sizes = [2 3];
%!  ev = cell (1, 7);
%!  ev{7} = 2;
%!  out = {
%!    "growCountTree",     @() class(growCountTree([1 1; 1 2; 2 2], [2 2])),       "uint32"
%!    "queryCountTree",    @() queryCountTree(growCountTree([1 1; 1 2; 2 2], [2 2]), [1 2], [2 2]), [1 1; 0 1]
%!    "printCountTree",    @() numel(strsplit(strtrim(evalc("printCountTree(growCountTree([1 1 1; 1 2 1; 2 2 2], [2 2 2]))")), "\n")), 19
%!    "treeSlotCount",     @() treeSlotCount(),                                      5
%!    "pairLogSum",        @() pairLogSum([0 1], [0 -Inf]),                          [log(2) 1]
%!    "vectorLogSum",      @() vectorLogSum([0 0 0 0]),                              log(4)
%!    "forwardOrderSums",  @() forwardOrderSums(alpha),                              [0; 0; 2; 3 + log(2)]
%!    "backwardOrderSums", @() backwardOrderSums(alpha),                             [0; 1; 3; 3 + log(2)]
%!    "combineOrderSums",  @() combineOrderSums(0, forwardOrderSums(alpha), backwardOrderSums(alpha)), [3 -Inf 2 -Inf]
%!    "graphToText",       @() double(graphToText([0 1; 0 0])),                     65
%!    "textToGraph",       @() textToGraph(char(65), 2),                            [0 1; 0 0]
%!    "graphFingerprint",  @() nthargout(2, @graphFingerprint, ones(4)),            uint8([255 15])
%!    "loopIfAdded",       @() [loopIfAdded(chain, 3, 1), loopIfAdded(chain, 1, 3)], [1 0]
%!    "loopIfFlipped",     @() [loopIfFlipped(chain + [0 0 1; 0 0 0; 0 0 0], 1, 3), loopIfFlipped(chain, 1, 2)], [1 0]
%!    "extendParentSets",  @() extendParentSets(uint32([0 1]), 2),                  uint32([0 1 4 5])
%!    "logGammaFn",        @() logGammaFn([1 2 3 4]),                                [0 0 log(2) log(6)]
%!    "tupleToLinear",     @() tupleToLinear([3 4], [1 1; 3 4; 2 3]),                [1; 12; 8]
%!    "valueTally",        @() valueTally([3 1 2 2]),                                [1 2 1]
%!    "evidenceSlice",     @() full(evidenceSlice(T, [4 7], ev)),                   [3; 4]
%!    "eliminateVariables", @() eliminateVariables({[0.2; 0.8], [0.9 0.3; 0.1 0.7]}, [0 1; 0 0], [NaN 1], 1), [0.18; 0.24] / 0.42
%!    "subsetTransform",   @() subsetTransform([1; 3; 2; 0], "max", "subsets"),     [1; 3; 2; 3]
%!    "orderPosteriors",   @() orderPosteriors(2, [1 2 2], [0 0 1], [0 0 0]),       [0 1/3; 0 0]
%!    "bestDag",           @() bestDag(2, [1 2 2], [0 0 1], [0 -1 0]),               [1 3]
%!    "orderSearch",       @() orderSearch(2, [1 2 2], [0; 0; 1], [0 -1 0]),          [1 3]
%!    "orderMcmc",         @() orderMcmc(!eye(2), [1 2], [0 1], [0 0], 2, 50),       [0 1; 0 0]
%!    "familyScores",      @() familyScores([1; 2], 2, 1, 0, "k2"),                 -log(6)
%!    "ciTests",           @() ciTests([1 1; 2 2], [2 2], 1, 2, []),                erfc(sqrt(2 * log(2)))
%!    "mpiInfo",           @() mpiInfo(),                                          0
%!    "mpiBarrier",        @() after_barrier(),                                    []
%!    "mpiBroadcast",      @() mpiBroadcast([1 2]),                                [1 2]
%!    "mpiGather",         @() mpiGather(3),                                       {3}
%!    "mpiSum",            @() mpiSum(int8([1 2])),                                int8([1 2])
%!    "mpiShards",         @() mpiShards(),                                        false
%!    "mpiStatus",         @() mpiStatus(""),                                      -1
%!  };
%!endfunction

%!test
%! calls = smoke_calls ();
%! missing = setdiff (plugin_names (), calls(:, 1));
%! assert (isempty (missing), ["no smoke call of: " strjoin(missing, ", ")]);
%! assert (sort (calls(:, 1)'), sort (plugin_names ()));
%! mexDir = getenv ("DAGK_MEX_DIR");
%! problems = {};
%! for i = 1:rows (calls)
%!   name = calls{i, 1};
%!   try
%!     assert (which (name), fullfile (mexDir, [name ".mex"]));
%!     assert (calls{i, 2} (), calls{i, 3}, 4 * eps);
%!   catch err
%!     problems{end+1} = sprintf ("%s: %s", name, err.message);
%!   end_try_catch
%! endfor
%! assert (isempty (problems), strjoin (problems, "\n"));
